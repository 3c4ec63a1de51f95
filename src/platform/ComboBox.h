#pragma once

#include <QString>
#include <QtGlobal>

namespace dravenholt {

// The printer list: a drop-down of names, at most one chosen.
class ComboBox {
public:
    ComboBox() = default;
    virtual ~ComboBox() = default;
    Q_DISABLE_COPY_MOVE(ComboBox)

    // Adds a name at the end; the choice stays as it was.
    virtual void AddItem(const QString& text) noexcept = 0;
    virtual int Count() const noexcept = 0;
    // 0-based; -1 when nothing is chosen.
    virtual int SelectedIndex() const noexcept = 0;
    // Chooses by position (-1 for none), as the user would: the list's click handler runs.
    // Throws Failure 380 when the position is no entry's.
    virtual void SetSelectedIndex(int index) = 0;
    // The chosen name, or empty.
    virtual QString Text() const noexcept = 0;
    // Chooses the entry with that name, if any; the list's click handler runs when the choice
    // changes. A name not in the list changes nothing.
    virtual void SetText(const QString& text) noexcept = 0;
};

} // namespace dravenholt
