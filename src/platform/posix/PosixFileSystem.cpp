#include "PosixFileSystem.h"

#include "NativePath.h"
#include "platform/Failure.h"
#include "platform/ListingOrder.h"
#include "platform/TextNames.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include <climits>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dravenholt {

namespace {

bool IsHiddenName(const QString& path)
{
    const qsizetype slash =
        path.lastIndexOf(QLatin1Char('/'), path.endsWith(QLatin1Char('/')) ? -2 : -1);
    return path.mid(slash + 1).startsWith(QLatin1Char('.'));
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

} // namespace

PathForm PosixFileSystem::Form() const noexcept
{
    return {QLatin1Char('/'), false};
}

bool PosixFileSystem::IsRoot(const QString& path) const noexcept
{
    return !path.isEmpty() &&
           std::all_of(path.cbegin(), path.cend(), [](QChar c) { return c == QLatin1Char('/'); });
}

bool PosixFileSystem::FitsPathLimit(const QString& folder) const noexcept
{
    return QFile::encodeName(folder).size() < PATH_MAX;
}

bool PosixFileSystem::FitsNameLimit(const QString& name) const noexcept
{
    return QFile::encodeName(name).size() <= NAME_MAX;
}

QString PosixFileSystem::PathOfUrl(const QUrl& url) const
{
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

std::optional<QDateTime> PosixFileSystem::LastModified(const QString& path) const noexcept
{
    const auto native = NativePath(path);
    if (!native)
        return std::nullopt;
    struct stat info {};
    if (::stat(native->constData(), &info) != 0)
        return std::nullopt;
    const qint64 msecs = qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
    return QDateTime::fromMSecsSinceEpoch(msecs);
}

std::optional<quint32> PosixFileSystem::Attributes(const QString& path) const noexcept
{
    const auto native = NativePath(path);
    if (!native)
        return std::nullopt;
    struct stat link {};
    if (::lstat(native->constData(), &link) != 0)
        return std::nullopt;
    quint32 attributes = 0;
    if (S_ISLNK(link.st_mode))
        attributes |= FileAttribute::ReparsePoint;
    // Only a link needs a second look, at what it points to.
    struct stat target {};
    const bool resolved = S_ISLNK(link.st_mode) && ::stat(native->constData(), &target) == 0;
    const struct stat& info = resolved ? target : link;
    if (S_ISDIR(info.st_mode))
        attributes |= FileAttribute::Directory;
    else if (S_ISREG(info.st_mode))
        attributes |= FileAttribute::Archive;
    if (!(info.st_mode & S_IWUSR))
        attributes |= FileAttribute::ReadOnly;
    if (IsHiddenName(path))
        attributes |= FileAttribute::Hidden;
    return attributes;
}

bool PosixFileSystem::IsOpenableFile(const QString& path) const noexcept
{
    const auto native = NativePath(path);
    if (!native)
        return false;
    struct stat info {};
    return ::stat(native->constData(), &info) == 0 && S_ISREG(info.st_mode);
}

namespace {

// What a listed entry is: a folder, a regular file, a link and what it leads to. The listing's
// own type saves a stat per entry; file systems that do not give it, and links, are asked.
// Nothing for an entry that went away since the listing began.
std::optional<DirectoryEntry> TypedEntry(int dirDescriptor, const dirent& item)
{
    const char* raw = item.d_name;
    unsigned char type = item.d_type;
    if (type == DT_UNKNOWN) {
        struct stat link {};
        if (::fstatat(dirDescriptor, raw, &link, AT_SYMLINK_NOFOLLOW) != 0)
            return std::nullopt;
        type = S_ISLNK(link.st_mode)   ? DT_LNK
               : S_ISDIR(link.st_mode) ? DT_DIR
               : S_ISREG(link.st_mode) ? DT_REG
                                       : DT_UNKNOWN;
    }
    DirectoryEntry entry;
    entry.isLink = type == DT_LNK;
    if (entry.isLink) {
        struct stat target {};
        const bool resolved = ::fstatat(dirDescriptor, raw, &target, 0) == 0;
        entry.isFolder = resolved && S_ISDIR(target.st_mode);
        entry.isFile = resolved && S_ISREG(target.st_mode);
    } else {
        entry.isFolder = type == DT_DIR;
        entry.isFile = type == DT_REG;
    }
    return entry;
}

} // namespace

QList<DirectoryEntry> PosixFileSystem::ListFolder(const QString& folder, ListedEntries which) const
{
    const auto native = NativePath(folder);
    if (!native)
        throw Failure(FailureCode::PathNotFound, QStringLiteral("Path not found"));
    std::unique_ptr<DIR, DirCloser> dir(::opendir(native->constData()));
    if (!dir) {
        if (errno == EACCES || errno == EPERM)
            throw Failure(FailureCode::PermissionDenied, QStringLiteral("Permission denied"));
        throw Failure(FailureCode::PathNotFound, QStringLiteral("Path not found"));
    }
    ListingOrder order;
    const int dirDescriptor = ::dirfd(dir.get());
    while (const dirent* item = ::readdir(dir.get())) {
        const char* raw = item->d_name;
        if (raw[0] == '.' && (raw[1] == '\0' || (raw[1] == '.' && raw[2] == '\0')))
            continue;
        std::optional<DirectoryEntry> typed = TypedEntry(dirDescriptor, *item);
        if (!typed)
            continue; // gone since the listing began
        DirectoryEntry& entry = *typed;
        if ((which == ListedEntries::Folders && !entry.isFolder) ||
            (which == ListedEntries::Files && !entry.isFile))
            continue;

        const qsizetype size = qsizetype(std::strlen(raw));
        const bool ascii = std::all_of(raw, raw + size, [](char c) { return uchar(c) < 0x80; });
        entry.hidden = raw[0] == '.';
        if (ascii) {
            entry.name = QString::fromLatin1(raw, size);
            order.AddAscii(std::move(entry));
            continue;
        }
        QByteArray bytes(raw, size);
        entry.textName = IsTextName(bytes);
        entry.name = entry.textName ? QFile::decodeName(bytes) : ShownName(bytes);
        order.Add(std::move(entry), std::move(bytes));
    }
    return order.Take();
}

} // namespace dravenholt
