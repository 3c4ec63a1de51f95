#pragma once

#include "platform/ComboBox.h"

class QComboBox;

namespace dravenholt {

// A non-editable QComboBox. Adding names never chooses one by itself, unlike QComboBox's own
// habit of choosing the first name added.
class QtComboBox final : public ComboBox {
public:
    explicit QtComboBox(QComboBox* combo);

    void AddItem(const QString& text) noexcept override;
    int Count() const noexcept override;
    int SelectedIndex() const noexcept override;
    void SetSelectedIndex(int index) override;
    QString Text() const noexcept override;
    void SetText(const QString& text) noexcept override;

private:
    QComboBox* m_combo;
};

} // namespace dravenholt
