#include "WindowsFileSystem.h"

#include "WindowsPath.h"
#include "platform/Failure.h"
#include "platform/ListingOrder.h"

#include <QDir>
#include <QScopeGuard>

#include <windows.h>

namespace dravenholt {

namespace {

// The longest path of the long form, and the longest name NTFS takes, in UTF-16 units.
constexpr qsizetype LongPathLimit = 32767;
constexpr qsizetype NameLimit = 255;

// 100 ns steps from 1601-01-01, where FILETIME counts from, to 1970-01-01.
constexpr qint64 UnixEpochInFileTime = 116444736000000000LL;

QDateTime FromFileTime(const FILETIME& time)
{
    const qint64 steps =
        ((qint64(time.dwHighDateTime) << 32) | time.dwLowDateTime) - UnixEpochInFileTime;
    qint64 msecs = steps / 10000;
    if (steps % 10000 < 0)
        --msecs; // whole milliseconds, rounded down before 1970 too
    return QDateTime::fromMSecsSinceEpoch(msecs);
}

std::optional<WIN32_FILE_ATTRIBUTE_DATA> AttributeData(const QString& path)
{
    const auto native = WindowsPath(path);
    if (!native)
        return std::nullopt;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(native->c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;
    return data;
}

// A reparse point that stands for another name (a symbolic link, a junction), as opposed to one
// that only changes how a file is stored (a cloud placeholder, a deduplicated file). A zero tag
// is none Windows gives; wine gives it for every link.
bool IsLinkTag(DWORD tag)
{
    return tag == 0 || IsReparseTagNameSurrogate(tag);
}

struct Target {
    bool isFolder = false;
    bool isFile = false;
};

// What a link leads to: a folder, a file, or nothing (it leads nowhere).
Target LinkTarget(const QString& path)
{
    const auto native = WindowsPath(path);
    if (!native)
        return {};
    // No access asked for: only what the file is, which nobody's sharing refuses.
    HANDLE file =
        ::CreateFileW(native->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(file, &info);
    ::CloseHandle(file);
    if (!known)
        return {};
    const bool folder = info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    return {folder, !folder};
}

QString FolderPattern(const QString& folder)
{
    QString pattern = folder;
    if (!pattern.endsWith(QLatin1Char('\\')) && !pattern.endsWith(QLatin1Char('/')))
        pattern += QLatin1Char('\\');
    return pattern + QLatin1Char('*');
}

} // namespace

PathForm WindowsFileSystem::Form() const noexcept
{
    return {QLatin1Char('\\'), true};
}

bool WindowsFileSystem::IsRoot(const QString& path) const noexcept
{
    return IsWindowsRoot(path);
}

bool WindowsFileSystem::FitsPathLimit(const QString& folder) const noexcept
{
    // The long form ("\\?\C:\..."), as the calls get it, holds at most 32767 units.
    const auto native = WindowsPath(folder);
    return native && native->size() < LongPathLimit;
}

bool WindowsFileSystem::FitsNameLimit(const QString& name) const noexcept
{
    return name.size() <= NameLimit;
}

QString WindowsFileSystem::PathOfUrl(const QUrl& url) const
{
    // "file:///C:/a.ods" is C:\a.ods, "file://server/share/a.ods" \\server\share\a.ods.
    return url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : QString();
}

std::optional<QDateTime> WindowsFileSystem::LastModified(const QString& path) const noexcept
{
    const auto data = AttributeData(path);
    if (!data)
        return std::nullopt;
    return FromFileTime(data->ftLastWriteTime);
}

std::optional<quint32> WindowsFileSystem::Attributes(const QString& path) const noexcept
{
    const auto data = AttributeData(path);
    if (!data)
        return std::nullopt;
    return quint32(data->dwFileAttributes);
}

bool WindowsFileSystem::IsOpenableFile(const QString& path) const noexcept
{
    const auto native = WindowsPath(path);
    if (!native)
        return false;
    // No access asked for, so a file another program keeps open without sharing still counts.
    // Without backup semantics a folder does not open.
    HANDLE file =
        ::CreateFileW(native->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // "NUL", "CON" and the like open too, but are devices, not files on a disk.
    BY_HANDLE_FILE_INFORMATION info{};
    const bool regular = ::GetFileType(file) == FILE_TYPE_DISK &&
                         ::GetFileInformationByHandle(file, &info) &&
                         !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    ::CloseHandle(file);
    return regular;
}

QList<DirectoryEntry> WindowsFileSystem::ListFolder(const QString& folder,
                                                    ListedEntries which) const
{
    const auto pattern = WindowsPath(FolderPattern(folder));
    if (folder.isEmpty() || !pattern)
        throw Failure(FailureCode::PathNotFound, QStringLiteral("Path not found"));
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileExW(pattern->c_str(), FindExInfoBasic, &found,
                                       FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION)
            throw Failure(FailureCode::PermissionDenied, QStringLiteral("Permission denied"));
        // A drive root has no "." and "..": an empty one matches nothing.
        if (error == ERROR_FILE_NOT_FOUND) {
            const auto attributes = Attributes(folder);
            if (attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY))
                return {};
        }
        throw Failure(FailureCode::PathNotFound, QStringLiteral("Path not found"));
    }
    const auto closeSearch = qScopeGuard([search] { ::FindClose(search); });

    ListingOrder order;
    const QString base = FolderPattern(folder).chopped(1);
    do {
        const wchar_t* raw = found.cFileName;
        if (raw[0] == L'.' && (raw[1] == L'\0' || (raw[1] == L'.' && raw[2] == L'\0')))
            continue;
        DirectoryEntry entry;
        entry.name = QString::fromWCharArray(raw);
        const DWORD attributes = found.dwFileAttributes;
        entry.hidden = (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
        // The tag is only there for a reparse point.
        entry.isLink = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsLinkTag(found.dwReserved0);
        if (entry.isLink) {
            const Target target = LinkTarget(base + entry.name);
            entry.isFolder = target.isFolder;
            entry.isFile = target.isFile;
        } else {
            entry.isFolder = attributes & FILE_ATTRIBUTE_DIRECTORY;
            entry.isFile = !entry.isFolder;
        }
        if ((which == ListedEntries::Folders && !entry.isFolder) ||
            (which == ListedEntries::Files && !entry.isFile))
            continue;
        QByteArray bytes = entry.name.toUtf8();
        order.Add(std::move(entry), std::move(bytes));
    } while (::FindNextFileW(search, &found));
    return order.Take();
}

} // namespace dravenholt
