#include "FakeProgressBar.h"

namespace dravenholt {

void FakeProgressBar::SetValue(double newValue) noexcept
{
    value = newValue;
    values << newValue;
}

void FakeProgressBar::SetCaption(const QString& newCaption) noexcept
{
    caption = newCaption;
    captions << newCaption;
}

} // namespace dravenholt
