#pragma once

#include "platform/Failure.h"
#include "platform/ListView.h"

#include <QStringList>

namespace dravenholt {

// The job list as a plain list of texts, for commands tested without a window.
class FakeListView final : public ListView {
public:
    void AddColumn(const QString&) noexcept override { ++columns; }
    void SetColumnWidth(qint32, qint32) override {}

    void AppendEntry(const QString& text) noexcept override
    {
        entries << text;
        keys << nextKey++;
    }
    void InsertEntry(qint32 position, const QString& text) override
    {
        Check(position, entries.size() + 1);
        entries.insert(position - 1, text);
        keys.insert(position - 1, nextKey++);
    }
    void RemoveEntry(qint32 position) override
    {
        Check(position, entries.size());
        entries.removeAt(position - 1);
        keys.removeAt(position - 1);
        if (selected == position)
            selected = 0;
        else if (selected > position)
            --selected;
    }
    void ClearEntries() override
    {
        if (refuseClear)
            throw Failure(FailureCode::Unexpected, QStringLiteral("The list cannot be cleared"));
        entries.clear();
        keys.clear();
        selected = 0;
    }
    qint32 EntryCount() const noexcept override { return qint32(entries.size()); }
    QString EntryText(qint32 position) const override
    {
        Check(position, entries.size());
        return entries.at(position - 1);
    }
    void SetEntryText(qint32 position, const QString& text) override
    {
        Check(position, entries.size());
        entries[position - 1] = text;
    }
    std::optional<qint32> SelectedIndex() const noexcept override
    {
        return selected > 0 ? std::optional<qint32>(selected) : std::nullopt;
    }
    void SelectEntry(qint32 position) override
    {
        Check(position, entries.size());
        selected = position;
    }
    void EnsureEntryVisible(qint32 position) override
    {
        Check(position, entries.size());
        visible = position;
    }
    std::optional<qint32> HitTest(float, float) const noexcept override { return std::nullopt; }
    void FocusList() noexcept override { ++focusCount; }

    EntryKey KeyAt(qint32 position) const override
    {
        Check(position, entries.size());
        return Keys().at(position - 1);
    }
    std::optional<qint32> PositionOf(EntryKey key) const noexcept override
    {
        const auto index = Keys().indexOf(key);
        return index < 0 ? std::nullopt : std::optional<qint32>(qint32(index + 1));
    }
    void SetCustomCursor() noexcept override { cursor = QStringLiteral("custom"); }
    void SetStandardCursor() noexcept override { cursor = QStringLiteral("standard"); }
    void LoadCursorPicture(const QString& path) override { picture = path; }

    QStringList entries;
    QString cursor = QStringLiteral("standard");
    QString picture;
    qint32 selected = 0;
    qint32 visible = 0;
    int columns = 0;
    int focusCount = 0;
    bool refuseClear = false;

private:
    // Tests may fill entries directly; those get keys on first use.
    const QList<EntryKey>& Keys() const
    {
        while (keys.size() < entries.size())
            keys << nextKey++;
        return keys;
    }
    mutable QList<EntryKey> keys;
    mutable EntryKey nextKey = 1;

    static void Check(qint64 position, qint64 last)
    {
        if (position < 1 || position > last)
            throw Failure(FailureCode::IndexOutOfBounds, QStringLiteral("Index out of bounds"));
    }
};

} // namespace dravenholt
