#pragma once

#include "platform/ListView.h"

#include <QList>
#include <QStringList>

namespace dravenholt {

// The job list as a plain list of texts, for commands tested without a window.
class FakeListView final : public ListView {
public:
    void AddColumn(const QString&) noexcept override { ++columns; }
    void SetColumnWidth(qint32, qint32) override {}

    void AppendEntry(const QString& text) noexcept override;
    void InsertEntry(qint32 position, const QString& text) override;
    void RemoveEntry(qint32 position) override;
    void ClearEntries() override;
    qint32 EntryCount() const noexcept override { return qint32(entries.size()); }
    QString EntryText(qint32 position) const override;
    void SetEntryText(qint32 position, const QString& text) override;
    std::optional<qint32> SelectedIndex() const noexcept override;
    void SelectEntry(qint32 position) override;
    void EnsureEntryVisible(qint32 position) override;
    std::optional<qint32> HitTest(float, float) const noexcept override { return std::nullopt; }
    void FocusList() noexcept override { ++focusCount; }

    EntryKey KeyAt(qint32 position) const override;
    std::optional<qint32> PositionOf(EntryKey key) const noexcept override;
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
    // Tests may fill entries directly; the keys follow on first use, and before each change.
    const QList<EntryKey>& Keys() const;

    mutable QList<EntryKey> m_keys;
    mutable EntryKey m_nextKey = 1;
};

} // namespace dravenholt
