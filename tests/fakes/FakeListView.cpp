#include "FakeListView.h"

#include "platform/Failure.h"

namespace dravenholt {

namespace {

void Check(qint64 position, qint64 last)
{
    if (position < 1 || position > last)
        throw Failure(FailureCode::IndexOutOfBounds, QStringLiteral("Index out of bounds"));
}

} // namespace

void FakeListView::AppendEntry(const QString& text) noexcept
{
    Keys();
    entries << text;
    m_keys << m_nextKey++;
}

void FakeListView::InsertEntry(qint32 position, const QString& text)
{
    Check(position, entries.size() + 1);
    Keys();
    entries.insert(position - 1, text);
    m_keys.insert(position - 1, m_nextKey++);
}

void FakeListView::RemoveEntry(qint32 position)
{
    Check(position, entries.size());
    Keys();
    entries.removeAt(position - 1);
    m_keys.removeAt(position - 1);
    if (selected == position)
        selected = 0;
    else if (selected > position)
        --selected;
}

void FakeListView::ClearEntries()
{
    if (refuseClear)
        throw Failure(FailureCode::Unexpected, QStringLiteral("The list cannot be cleared"));
    entries.clear();
    m_keys.clear();
    selected = 0;
}

QString FakeListView::EntryText(qint32 position) const
{
    Check(position, entries.size());
    return entries.at(position - 1);
}

void FakeListView::SetEntryText(qint32 position, const QString& text)
{
    Check(position, entries.size());
    entries[position - 1] = text;
}

std::optional<qint32> FakeListView::SelectedIndex() const noexcept
{
    return selected > 0 ? std::optional<qint32>(selected) : std::nullopt;
}

void FakeListView::SelectEntry(qint32 position)
{
    Check(position, entries.size());
    selected = position;
}

void FakeListView::EnsureEntryVisible(qint32 position)
{
    Check(position, entries.size());
    visible = position;
}

EntryKey FakeListView::KeyAt(qint32 position) const
{
    Check(position, entries.size());
    return Keys().at(position - 1);
}

std::optional<qint32> FakeListView::PositionOf(EntryKey key) const noexcept
{
    const auto index = Keys().indexOf(key);
    return index < 0 ? std::nullopt : std::optional<qint32>(qint32(index + 1));
}

const QList<EntryKey>& FakeListView::Keys() const
{
    // Entries the test added or took away directly: a key each, none for those gone.
    while (m_keys.size() < entries.size())
        m_keys << m_nextKey++;
    m_keys.resize(entries.size());
    return m_keys;
}

} // namespace dravenholt
