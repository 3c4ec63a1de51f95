#include "ListingOrder.h"

#include <algorithm>

namespace dravenholt {

namespace {

// Room for the entries of most folders, so the list is not grown step by step.
constexpr std::size_t UsualEntries = 64;

} // namespace

ListingOrder::ListingOrder()
{
    m_listed.reserve(UsualEntries);
}

void ListingOrder::Add(DirectoryEntry entry, QByteArray bytes)
{
    QString folded = SimpleUpperCase(entry.name);
    m_listed.push_back({std::move(folded), std::move(bytes), std::move(entry), false});
}

void ListingOrder::AddAscii(DirectoryEntry entry)
{
    const QString& name = entry.name;
    QString folded(name.size(), Qt::Uninitialized);
    char16_t* to = reinterpret_cast<char16_t*>(folded.data());
    for (const QChar c : name) {
        const char16_t unit = c.unicode();
        *to++ = unit >= u'a' && unit <= u'z' ? char16_t(unit - (u'a' - u'A')) : unit;
    }
    m_listed.push_back({std::move(folded), QByteArray(), std::move(entry), true});
}

bool ListingOrder::BytesBefore(const Listed& a, const Listed& b)
{
    // ASCII letters compare as their bytes do.
    if (a.ascii && b.ascii)
        return a.entry.name < b.entry.name;
    const auto bytesOf = [](const Listed& listed) {
        return listed.ascii ? listed.entry.name.toLatin1() : listed.bytes;
    };
    return bytesOf(a) < bytesOf(b);
}

QList<DirectoryEntry> ListingOrder::Take()
{
    // The entries stay where they are; only pointers to them move while they are sorted.
    std::vector<Listed*> sorted;
    sorted.reserve(m_listed.size());
    for (Listed& listed : m_listed)
        sorted.push_back(&listed);
    std::sort(sorted.begin(), sorted.end(), [](const Listed* a, const Listed* b) {
        const int order = a->folded.compare(b->folded);
        return order != 0 ? order < 0 : BytesBefore(*a, *b);
    });
    QList<DirectoryEntry> entries;
    entries.reserve(qsizetype(m_listed.size()));
    for (Listed* listed : sorted)
        entries.append(std::move(listed->entry));
    m_listed.clear();
    return entries;
}

QString ListingOrder::SimpleUpperCase(const QString& name)
{
    QString folded(name.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < name.size(); ++i)
        folded[i] = name.at(i).toUpper();
    return folded;
}

} // namespace dravenholt
