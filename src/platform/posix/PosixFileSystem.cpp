#include "PosixFileSystem.h"

#include "NativePath.h"
#include "platform/Failure.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <memory>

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

std::optional<QDateTime> PosixFileSystem::LastModified(const QString& path) const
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

std::optional<quint32> PosixFileSystem::Attributes(const QString& path) const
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
    struct stat target {};
    const bool resolved = ::stat(native->constData(), &target) == 0;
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

bool PosixFileSystem::IsOpenableFile(const QString& path) const
{
    const auto native = NativePath(path);
    if (!native)
        return false;
    struct stat info {};
    if (::stat(native->constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // Opened without reading, as a test that the name really leads somewhere usable; O_PATH
    // needs no read right, like an open that asks for no access.
    const int descriptor = ::open(native->constData(), O_PATH | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    ::close(descriptor);
    return true;
}

QList<DirectoryEntry> PosixFileSystem::ListFolder(const QString& folder) const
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
    struct Named {
        QByteArray bytes;
        DirectoryEntry entry;
    };
    std::vector<Named> found;
    const int dirDescriptor = ::dirfd(dir.get());
    errno = 0;
    while (const dirent* item = ::readdir(dir.get())) {
        const QByteArray bytes(item->d_name);
        if (bytes == "." || bytes == "..")
            continue;
        const QString name = QFile::decodeName(bytes);
        if (QFile::encodeName(name) != bytes)
            continue; // not valid in the file system's encoding: no path could name it
        // The listing's own type saves a stat per entry; file systems that do not give it, and
        // links, are asked.
        unsigned char type = item->d_type;
        if (type == DT_UNKNOWN) {
            struct stat link {};
            if (::fstatat(dirDescriptor, item->d_name, &link, AT_SYMLINK_NOFOLLOW) != 0)
                continue; // gone since the listing began
            type = S_ISLNK(link.st_mode) ? DT_LNK : S_ISDIR(link.st_mode) ? DT_DIR : DT_REG;
        }
        DirectoryEntry entry;
        entry.name = name;
        entry.isLink = type == DT_LNK;
        struct stat target {};
        entry.isFolder = entry.isLink ? ::fstatat(dirDescriptor, item->d_name, &target, 0) == 0 &&
                                            S_ISDIR(target.st_mode)
                                      : type == DT_DIR;
        found.push_back({bytes, entry});
    }
    std::sort(found.begin(), found.end(), [](const Named& a, const Named& b) {
        const int folded = a.entry.name.compare(b.entry.name, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a.bytes < b.bytes;
    });
    QList<DirectoryEntry> entries;
    entries.reserve(qsizetype(found.size()));
    for (auto& named : found)
        entries.append(std::move(named.entry));
    return entries;
}

} // namespace dravenholt
