#include "FakeFileSystem.h"

#include "platform/Failure.h"
#include "platform/ListingOrder.h"

#include <algorithm>

namespace dravenholt {

bool FakeFileSystem::IsRoot(const QString& path) const noexcept
{
    return !path.isEmpty() &&
           std::all_of(path.cbegin(), path.cend(), [&](QChar c) { return c == form.separator; });
}

QString FakeFileSystem::PathOfUrl(const QUrl& url) const
{
    QString path = url.isLocalFile() ? url.toLocalFile() : QString();
    return path.replace(QLatin1Char('/'), form.separator);
}

QString FakeFileSystem::Key(const QString& path) const
{
    QString key = path;
    key.replace(QLatin1Char('/'), form.separator);
    while (key.size() > 1 && key.endsWith(form.separator))
        key.chop(1);
    return namesIgnoreCase ? key.toUpper() : key;
}

const FakeFileSystem::Entry* FakeFileSystem::Resolved(const QString& path) const
{
    const Entry* entry = nullptr;
    QString key = Key(path);
    // A link to a link is followed too, a few times; a loop leads nowhere.
    for (int hops = 0; hops < 8; ++hops) {
        const auto found = m_entries.constFind(key);
        if (found == m_entries.cend())
            return nullptr;
        entry = &*found;
        if (entry->target.isEmpty())
            return entry;
        key = Key(entry->target);
    }
    return nullptr;
}

std::optional<QDateTime> FakeFileSystem::LastModified(const QString& path) const noexcept
{
    const Entry* entry = Resolved(path);
    if (!entry)
        return std::nullopt;
    return entry->modified;
}

std::optional<quint32> FakeFileSystem::Attributes(const QString& path) const noexcept
{
    const auto own = m_entries.constFind(Key(path));
    if (own == m_entries.cend())
        return std::nullopt;
    if (own->target.isEmpty())
        return own->attributes;
    // A link: what it leads to, marked as a link, as a system that follows links reports it.
    const Entry* target = Resolved(path);
    return (target ? target->attributes & ~FileAttribute::Hidden : 0) | own->attributes;
}

bool FakeFileSystem::IsOpenableFile(const QString& path) const noexcept
{
    const Entry* entry = Resolved(path);
    return entry && !(entry->attributes & FileAttribute::Directory);
}

QList<DirectoryEntry> FakeFileSystem::ListFolder(const QString& folder, ListedEntries which) const
{
    const QString key = Key(folder);
    const Entry* listed = folder.isEmpty() ? nullptr : Resolved(key);
    if (!listed || !(listed->attributes & FileAttribute::Directory))
        throw Failure(FailureCode::PathNotFound, QStringLiteral("Path not found"));
    if (std::any_of(refused.cbegin(), refused.cend(),
                    [&](const QString& path) { return Key(path) == key; }))
        throw Failure(FailureCode::PermissionDenied, QStringLiteral("Permission denied"));
    // A link's listing is its target's.
    const QString target = Key(listed->path);
    const QString prefix = target.endsWith(form.separator) ? target : target + form.separator;
    ListingOrder order;
    for (auto item = m_entries.cbegin(); item != m_entries.cend(); ++item) {
        const QString& path = item.key();
        if (!path.startsWith(prefix) || path.size() == prefix.size() ||
            path.indexOf(form.separator, prefix.size()) >= 0)
            continue;
        DirectoryEntry entry;
        entry.name = item->path.mid(item->path.lastIndexOf(form.separator) + 1);
        entry.isLink = !item->target.isEmpty();
        const Entry* what = entry.isLink ? Resolved(path) : &*item;
        entry.isFolder = what && (what->attributes & FileAttribute::Directory);
        entry.isFile = what && !entry.isFolder;
        entry.hidden = item->attributes & FileAttribute::Hidden;
        if ((which == ListedEntries::Folders && !entry.isFolder) ||
            (which == ListedEntries::Files && !entry.isFile))
            continue;
        QByteArray bytes = entry.name.toUtf8();
        order.Add(std::move(entry), std::move(bytes));
    }
    return order.Take();
}

void FakeFileSystem::Add(const QString& path, Entry entry)
{
    entry.path = path;
    entry.path.replace(QLatin1Char('/'), form.separator);
    while (entry.path.size() > 1 && entry.path.endsWith(form.separator))
        entry.path.chop(1);
    m_entries.insert(Key(path), std::move(entry));
}

void FakeFileSystem::AddFolder(const QString& path, quint32 attributes)
{
    Add(path, {{}, attributes | FileAttribute::Directory, {}, {}});
}

void FakeFileSystem::AddFile(const QString& path, quint32 attributes)
{
    Add(path, {{}, attributes | FileAttribute::Archive, {}, {}});
}

void FakeFileSystem::AddLink(const QString& path, const QString& target)
{
    Add(path, {{}, FileAttribute::ReparsePoint, {}, target});
}

void FakeFileSystem::SetModified(const QString& path, const QDateTime& moment)
{
    if (const auto entry = m_entries.find(Key(path)); entry != m_entries.end())
        entry->modified = moment;
}

} // namespace dravenholt
