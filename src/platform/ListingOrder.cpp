#include "ListingOrder.h"

#include <algorithm>

namespace dravenholt {

void ListingOrder::Add(DirectoryEntry entry, QByteArray bytes)
{
    QString folded = SimpleUpperCase(entry.name);
    Add(std::move(entry), std::move(bytes), std::move(folded));
}

void ListingOrder::Add(DirectoryEntry entry, QByteArray bytes, QString folded)
{
    m_listed.push_back({std::move(folded), std::move(bytes), std::move(entry)});
}

QList<DirectoryEntry> ListingOrder::Take()
{
    std::sort(m_listed.begin(), m_listed.end(), [](const Listed& a, const Listed& b) {
        const int order = a.folded.compare(b.folded);
        return order != 0 ? order < 0 : a.bytes < b.bytes;
    });
    QList<DirectoryEntry> entries;
    entries.reserve(qsizetype(m_listed.size()));
    for (Listed& listed : m_listed)
        entries.append(std::move(listed.entry));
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
