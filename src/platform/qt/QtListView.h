/*
 * Presents a one-column tree widget as a flat list, so that callers work with row positions and
 * text and see no tree items. A position shifts as rows come and go, while KeyAt and PositionOf
 * translate between a position and an EntryKey. Lookups that may find nothing return an empty
 * optional instead of a special index.
 */
#pragma once

#include "platform/ListView.h"

#include <QCursor>

class QTreeWidget;
class QTreeWidgetItem;

namespace dravenholt {

// The job list on a one-column QTreeWidget in report style. The widget belongs to the window.
class QtListView final : public ListView {
public:
    explicit QtListView(QTreeWidget* view);

    void AddColumn(const QString& header) noexcept override;
    void SetColumnWidth(qint32 column, qint32 twips) override;

    void AppendEntry(const QString& text) noexcept override;
    void InsertEntry(qint32 position, const QString& text) override;
    void RemoveEntry(qint32 position) override;
    void ClearEntries() override;
    qint32 EntryCount() const noexcept override;
    QString EntryText(qint32 position) const override;
    void SetEntryText(qint32 position, const QString& text) override;

    std::optional<qint32> SelectedIndex() const noexcept override;
    void SelectEntry(qint32 position) override;
    void EnsureEntryVisible(qint32 position) override;
    std::optional<qint32> HitTest(float x, float y) const noexcept override;
    void FocusList() noexcept override;

    EntryKey KeyAt(qint32 position) const override;
    std::optional<qint32> PositionOf(EntryKey key) const noexcept override;

    void SetCustomCursor() noexcept override;
    void SetStandardCursor() noexcept override;
    void LoadCursorPicture(const QString& path) override;
    bool HasCursorPicture() const { return m_picture.has_value(); }

private:
    QTreeWidgetItem* ItemAt(qint32 position) const;
    QTreeWidgetItem* NewEntry(const QString& text);

    // A plain pointer that is not cleared when the widget is destroyed, so the widget must outlive
    // this object.
    QTreeWidget* m_view;
    qint32 m_columns = 0;
    EntryKey m_nextKey = 1;
    // Empty as long as no picture is stored, which is what HasCursorPicture tests.
    std::optional<QCursor> m_picture;
};

} // namespace dravenholt
