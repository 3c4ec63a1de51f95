#pragma once

#include "platform/ComboBox.h"

#include <QStringList>

#include <functional>

namespace dravenholt {

// The printer combo as a list of texts; each change of the selection counts as a click.
class FakeComboBox final : public ComboBox {
public:
    void AddItem(const QString& text) noexcept override { items << text; }
    int Count() const noexcept override { return int(items.size()); }
    int SelectedIndex() const noexcept override { return selected; }
    void SetSelectedIndex(int index) override;
    QString Text() const noexcept override { return selected < 0 ? QString() : items.at(selected); }
    void SetText(const QString& text) noexcept override;

    QStringList items;
    int selected = -1;
    int clicks = 0;
    std::function<void()> onClick;

private:
    void Click();
};

} // namespace dravenholt
