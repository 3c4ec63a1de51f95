#include "FakeComboBox.h"

#include "platform/Failure.h"

namespace dravenholt {

void FakeComboBox::SetSelectedIndex(int index)
{
    if (index < -1 || index >= items.size())
        throw Failure(380, QStringLiteral("Invalid property value"));
    selected = index;
    Click();
}

void FakeComboBox::SetText(const QString& text) noexcept
{
    if (!items.contains(text) || items.indexOf(text) == selected)
        return;
    selected = int(items.indexOf(text));
    Click();
}

void FakeComboBox::Click()
{
    ++clicks;
    if (onClick)
        onClick();
}

} // namespace dravenholt
