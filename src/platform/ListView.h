#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace dravenholt {

// Names one entry for as long as it is in the list; changing its text keeps it.
using EntryKey = quint64;

// The job list's view. It is the only store of the paths: what it shows is what gets printed.
// Positions count from 1; a position out of range throws Failure(IndexOutOfBounds).
class ListView {
public:
    ListView() = default;
    virtual ~ListView() = default;
    Q_DISABLE_COPY_MOVE(ListView)

    virtual void AddColumn(const QString& header) noexcept = 0;
    // Columns and positions count from 1. Each method that takes one throws Failure 9 ("Index
    // out of bounds") when it names no column or entry (InsertEntry: also one past the last).
    virtual void SetColumnWidth(qint32 column, qint32 twips) = 0;

    virtual void AppendEntry(const QString& text) noexcept = 0;
    virtual void InsertEntry(qint32 position, const QString& text) = 0;
    virtual void RemoveEntry(qint32 position) = 0;
    // Throws Failure when the list cannot be emptied.
    virtual void ClearEntries() = 0;
    virtual qint32 EntryCount() const noexcept = 0;
    virtual QString EntryText(qint32 position) const = 0;
    virtual void SetEntryText(qint32 position, const QString& text) = 0;

    virtual std::optional<qint32> SelectedIndex() const noexcept = 0;
    virtual void SelectEntry(qint32 position) = 0;
    virtual void EnsureEntryVisible(qint32 position) = 0;
    // x and y in twips relative to the view's client area.
    virtual std::optional<qint32> HitTest(float x, float y) const noexcept = 0;
    virtual void FocusList() noexcept = 0;

    virtual EntryKey KeyAt(qint32 position) const = 0;
    // Nothing once the entry has left the list.
    virtual std::optional<qint32> PositionOf(EntryKey key) const noexcept = 0;

    // The list's own cursor, apart from the window's: the custom picture (the arrow while none
    // was loaded) or the standard arrow.
    virtual void SetCustomCursor() noexcept = 0;
    virtual void SetStandardCursor() noexcept = 0;
    // Throws Failure when the file holds no cursor picture; the picture then stays as it was.
    virtual void LoadCursorPicture(const QString& path) = 0;
};

} // namespace dravenholt
