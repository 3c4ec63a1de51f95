#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace dravenholt {

// Attribute bits as the program's rules name them.
namespace FileAttribute {
inline constexpr quint32 ReadOnly = 1; // no write bit for the owner
inline constexpr quint32 Hidden = 2;   // the name starts with "."
inline constexpr quint32 System = 4;   // never set here
inline constexpr quint32 Directory = 16;
inline constexpr quint32 Archive = 32;        // every regular file
inline constexpr quint32 ReparsePoint = 1024; // a symbolic link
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

// The file system as the program's logic sees it. Paths use the native separator.
class FileSystem {
public:
    FileSystem() = default;
    virtual ~FileSystem() = default;
    Q_DISABLE_COPY_MOVE(FileSystem)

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
