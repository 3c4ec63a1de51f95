#include "FakeProgressBar.h"

namespace dravenholt {

void FakeProgressBar::SetValue(double newValue)
{
    value = newValue;
    values << newValue;
}

void FakeProgressBar::SetCaption(const QString& newCaption)
{
    caption = newCaption;
    captions << newCaption;
}

} // namespace dravenholt
