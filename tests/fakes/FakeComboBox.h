#pragma once

#include "platform/ComboBox.h"
#include "platform/Failure.h"

#include <QStringList>

#include <functional>

namespace dravenholt {

class FakeComboBox final : public ComboBox {
public:
    void AddItem(const QString& text) noexcept override { items << text; }
    int Count() const noexcept override { return int(items.size()); }
    int SelectedIndex() const noexcept override { return selected; }
    void SetSelectedIndex(int index) override
    {
        if (index < -1 || index >= items.size())
            throw Failure(380, QStringLiteral("Invalid property value"));
        selected = index;
        ++clicks;
        if (onClick)
            onClick();
    }
    QString Text() const noexcept override { return selected < 0 ? QString() : items.at(selected); }
    void SetText(const QString& text) noexcept override
    {
        if (!items.contains(text) || items.indexOf(text) == selected)
            return;
        selected = int(items.indexOf(text));
        ++clicks;
        if (onClick)
            onClick();
    }

    QStringList items;
    int selected = -1;
    int clicks = 0;
    std::function<void()> onClick;
};

} // namespace dravenholt
