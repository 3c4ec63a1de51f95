#include "QtListView.h"

#include "CursorFile.h"
#include "Twips.h"
#include "platform/Failure.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <cmath>

namespace dravenholt {

namespace {

[[noreturn]] void ThrowOutOfBounds()
{
    throw Failure(FailureCode::IndexOutOfBounds, QStringLiteral("Index out of bounds"));
}

constexpr int KeyRole = Qt::UserRole + 1;

} // namespace

QTreeWidgetItem* QtListView::NewEntry(const QString& text)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setData(0, KeyRole, QVariant::fromValue(m_nextKey++));
    return item;
}

QtListView::QtListView(QTreeWidget* view)
    : m_view(view)
{
    // A list in report style: rows of text, one selected at a time, no in-place editing.
    m_view->setRootIsDecorated(false);
    m_view->setUniformRowHeights(true);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setTextElideMode(Qt::ElideRight);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The column may be dragged wider than the view to read long paths; the view then scrolls.
    m_view->header()->setStretchLastSection(false);
    m_view->header()->setSectionResizeMode(QHeaderView::Interactive);
    m_view->header()->setSectionsMovable(false);
    // No column exists until the start-up adds the one "Calc File(s)" column.
    m_view->setHeaderHidden(true);
}

void QtListView::AddColumn(const QString& header) noexcept
{
    if (m_columns > 0)
        m_view->setColumnCount(m_columns + 1);
    m_view->headerItem()->setText(m_columns, header);
    ++m_columns;
    m_view->setHeaderHidden(false);
}

void QtListView::SetColumnWidth(qint32 column, qint32 twips)
{
    if (column < 1 || column > m_columns)
        ThrowOutOfBounds();
    m_view->header()->resizeSection(column - 1, TwipsToPixels(twips));
}

void QtListView::AppendEntry(const QString& text) noexcept
{
    m_view->addTopLevelItem(NewEntry(text));
}

void QtListView::InsertEntry(qint32 position, const QString& text)
{
    if (position < 1 || position > EntryCount() + 1)
        ThrowOutOfBounds();
    m_view->insertTopLevelItem(position - 1, NewEntry(text));
}

void QtListView::RemoveEntry(qint32 position)
{
    delete m_view->takeTopLevelItem(m_view->indexOfTopLevelItem(ItemAt(position)));
}

void QtListView::ClearEntries()
{
    m_view->clear();
}

qint32 QtListView::EntryCount() const noexcept
{
    return m_view->topLevelItemCount();
}

QString QtListView::EntryText(qint32 position) const
{
    return ItemAt(position)->text(0);
}

void QtListView::SetEntryText(qint32 position, const QString& text)
{
    ItemAt(position)->setText(0, text);
}

std::optional<qint32> QtListView::SelectedIndex() const noexcept
{
    const auto selected = m_view->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    return m_view->indexOfTopLevelItem(selected.first()) + 1;
}

void QtListView::SelectEntry(qint32 position)
{
    QTreeWidgetItem* item = ItemAt(position);
    // Selecting does not scroll (EnsureEntryVisible does): the view would bring its current
    // row into sight, and a carried entry would then run on under a still pointer. Keys and
    // clicks still scroll as the view does.
    const bool autoScroll = m_view->hasAutoScroll();
    m_view->setAutoScroll(false);
    m_view->setCurrentItem(item);
    m_view->setAutoScroll(autoScroll);
    item->setSelected(true);
}

void QtListView::EnsureEntryVisible(qint32 position)
{
    m_view->scrollToItem(ItemAt(position), QAbstractItemView::EnsureVisible);
}

std::optional<qint32> QtListView::HitTest(float x, float y) const noexcept
{
    const QPoint point(int(std::floor(PixelsFromTwips(x))), int(std::floor(PixelsFromTwips(y))));
    // Only a point over a row names one: the view would also answer for points below its
    // last visible row or above its first, where rows scrolled out of sight would lie.
    if (!m_view->viewport()->rect().contains(point))
        return std::nullopt;
    QTreeWidgetItem* item = m_view->itemAt(point);
    if (!item || !m_view->visualItemRect(item).contains(point))
        return std::nullopt;
    return m_view->indexOfTopLevelItem(item) + 1;
}

void QtListView::FocusList() noexcept
{
    m_view->setFocus(Qt::OtherFocusReason);
}

QTreeWidgetItem* QtListView::ItemAt(qint32 position) const
{
    if (position < 1 || position > EntryCount())
        ThrowOutOfBounds();
    return m_view->topLevelItem(position - 1);
}

} // namespace dravenholt

namespace dravenholt {

EntryKey QtListView::KeyAt(qint32 position) const
{
    return ItemAt(position)->data(0, KeyRole).value<EntryKey>();
}

std::optional<qint32> QtListView::PositionOf(EntryKey key) const noexcept
{
    const qint32 count = EntryCount();
    for (qint32 index = 0; index < count; ++index) {
        if (m_view->topLevelItem(index)->data(0, KeyRole).value<EntryKey>() == key)
            return index + 1;
    }
    return std::nullopt;
}

void QtListView::SetCustomCursor() noexcept
{
    m_view->viewport()->setCursor(m_picture.value_or(QCursor(Qt::ArrowCursor)));
}

void QtListView::SetStandardCursor() noexcept
{
    // The arrow the window shows; an hourglass of the window then shows over the list too.
    m_view->viewport()->unsetCursor();
}

void QtListView::LoadCursorPicture(const QString& path)
{
    auto picture = LoadCursorFile(path);
    if (!picture)
        throw Failure(FailureCode::InvalidPicture, QStringLiteral("Invalid picture"));
    m_picture = std::move(picture);
}

} // namespace dravenholt
