#pragma once

#include "platform/Failure.h"
#include "platform/ListView.h"

#include <QStringList>

namespace dravenholt {

// The job list as a plain list of texts, for commands tested without a window.
class FakeListView final : public ListView {
public:
    void AddColumn(const QString&) override { ++columns; }
    void SetColumnWidth(qint32, qint32) override {}

    void AppendEntry(const QString& text) override { entries << text; }
    void InsertEntry(qint32 position, const QString& text) override
    {
        Check(position, entries.size() + 1);
        entries.insert(position - 1, text);
    }
    void RemoveEntry(qint32 position) override
    {
        Check(position, entries.size());
        entries.removeAt(position - 1);
        if (selected == position)
            selected = 0;
        else if (selected > position)
            --selected;
    }
    void ClearEntries() override
    {
        entries.clear();
        selected = 0;
    }
    qint32 EntryCount() const override { return qint32(entries.size()); }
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
    std::optional<qint32> SelectedIndex() const override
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
    std::optional<qint32> HitTest(float, float) const override { return std::nullopt; }
    void FocusList() override { ++focusCount; }

    QStringList entries;
    qint32 selected = 0;
    qint32 visible = 0;
    int columns = 0;
    int focusCount = 0;

private:
    static void Check(qint64 position, qint64 last)
    {
        if (position < 1 || position > last)
            throw Failure(FailureCode::IndexOutOfBounds, QStringLiteral("Index out of bounds"));
    }
};

} // namespace dravenholt
