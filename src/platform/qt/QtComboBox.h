#pragma once

#include "platform/ComboBox.h"

class QComboBox;

namespace dravenholt {

// A non-editable QComboBox. Adding names never chooses one by itself, unlike QComboBox's own
// habit of choosing the first name added.
class QtComboBox final : public ComboBox {
public:
    explicit QtComboBox(QComboBox* combo);

    void AddItem(const QString& text) override;
    int Count() const override;
    int SelectedIndex() const override;
    void SetSelectedIndex(int index) override;
    QString Text() const override;
    void SetText(const QString& text) override;

private:
    QComboBox* m_combo;
};

} // namespace dravenholt
