#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>
#include <QtGlobal>

#include <optional>

namespace dravenholt {

// Attribute bits as Windows numbers them. On Windows they are the system's own; on Linux the
// adapter derives them as noted.
namespace FileAttribute {
inline constexpr quint32 ReadOnly = 1; // Linux: no write bit for the owner
inline constexpr quint32 Hidden = 2;   // Linux: the name starts with "."
inline constexpr quint32 System = 4;   // Linux: never set (an NTFS drive root carries it)
inline constexpr quint32 Directory = 16;
inline constexpr quint32 Archive = 32;        // Linux: every regular file
inline constexpr quint32 ReparsePoint = 1024; // Linux: a symbolic link
} // namespace FileAttribute

// One entry of a folder listing.
struct DirectoryEntry {
    QString name;
    bool isFolder = false; // the entry or, for a link, what it points to
    bool isFile = false;   // a regular file, or a link to one
    bool isLink = false;
    // The entry may carry the hidden attribute (on Linux: its name starts with "."); only such
    // an entry needs its attributes read to tell whether it is hidden.
    bool hidden = false;
    // False for a name whose bytes are not valid text: no path can name the entry, and name
    // only shows it (see ShownName).
    bool textName = true;
};

enum class ListedEntries { All, Folders, Files };

// How the system writes a path.
struct PathForm {
    QChar separator = QLatin1Char('/');
    // Two separators at the start begin a network path ("\\server\share\a.ods"), which keeps
    // both; without network paths a run of separators at the start means the root, once.
    bool networkPaths = false;
};

// The file system as the program's logic sees it. Paths are written as the system writes them
// (see Form); what a root is and how long a path may be are the system's too, and asked here.
class FileSystem {
public:
    FileSystem() = default;
    virtual ~FileSystem() = default;
    Q_DISABLE_COPY_MOVE(FileSystem)

    // The separator and the network form of this system's paths.
    virtual PathForm Form() const noexcept = 0;
    // True for a path that names the root of a file system, with or without separators after
    // it: "/" on Linux; on Windows a drive root ("C:\") or a network share
    // ("\\server\share\"), but not "C:" alone, which is the current folder of drive C.
    virtual bool IsRoot(const QString& path) const noexcept = 0;
    // True when the system can list a folder of this path, and take an entry of this name,
    // counted in the system's own units.
    virtual bool FitsPathLimit(const QString& folder) const noexcept = 0;
    virtual bool FitsNameLimit(const QString& name) const noexcept = 0;
    // The path a local file address names, as this system writes it; empty for an address
    // that is not a local file.
    virtual QString PathOfUrl(const QUrl& url) const = 0;

    // The last-modified time of a file or folder, or nothing when it cannot be read.
    virtual std::optional<QDateTime> LastModified(const QString& path) const noexcept = 0;
    // The attribute bits, or nothing when the path cannot be read.
    virtual std::optional<quint32> Attributes(const QString& path) const noexcept = 0;
    // True for an existing regular file (links followed); false for folders, missing paths
    // and names that cannot be used.
    virtual bool IsOpenableFile(const QString& path) const noexcept = 0;
    // The entries of a folder, "." and ".." left out, names sorted without regard to case
    // (ties by their bytes). Names that are not valid text come with textName false. Throws
    // Failure 70 when the listing is refused and 76 when the folder is not there.
    // Folders counts links to folders; Files counts regular files and links to them.
    virtual QList<DirectoryEntry> ListFolder(const QString& folder,
                                             ListedEntries which = ListedEntries::All) const = 0;
};

} // namespace dravenholt
