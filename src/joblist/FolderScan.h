#pragma once

#include "platform/FileSystem.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace dravenholt {

class ErrorReport;
class EventPump;
class FileSystem;
class Trap;

// What a scan found: folders (each ending with a separator) or files, as paths; and the
// entries met on the way whose names are not valid text, as ShownName writes them, folders
// ending with a separator.
struct ScanResult {
    QStringList paths;
    QStringList unnamable;
};

// Turning folders into files: the breadth-first scan of a tree, the files of one folder by
// wildcard, and the tests on the way.
class FolderScan final {
public:
    FolderScan(const FileSystem& fileSystem, EventPump& events, ErrorReport& report);

    // The folders (each ending with a separator), then their subfolders level by level: every
    // level, or with recurse false the next one only. Folders whose listing is refused or gone
    // are left out; links to folders are not followed. Yields to the window once per folder and
    // per subfolder entry; stops at once when the window was closed meanwhile. Under its own
    // error trap: a failure before the first listing of a level, or while the new folders are
    // taken, is reported; what fails while a folder is listed is not.
    ScanResult Folders(const QStringList& folders, bool recurse);
    // The files in folder (hidden ones too, never subfolders) that match the pattern without
    // regard to case, in listing order; none for a missing or unlistable folder.
    ScanResult MatchingFiles(const QString& folder, const QString& pattern);
    // The files of each of the folders (as Folders gives them) that match the pattern, folder
    // by folder, as the job list takes them: names that start with "~", and files that are
    // exactly hidden and archive (value 34), are left out. The folders the last Folders listed
    // are not listed again: their files are taken as that listing found them.
    ScanResult FilesToAdd(const QStringList& folders, const QString& pattern);
    bool IsFolder(const QString& path) const noexcept;
    static bool HasUnsafeCharacters(const QString& name);

private:
    // The folder's files; none when it is not there or cannot be listed.
    QList<DirectoryEntry> ListFiles(const QString& base) const;
    bool Yield();
    bool ExcludedFolder(const QString& folder) const noexcept;
    bool ExcludedByAttributes(const QString& folder,
                              std::optional<quint32> attributes) const noexcept;
    // Extends folders by their subfolders; the recursion of Folders.
    void ScanLevel(QStringList& folders, bool recurse, QStringList& unnamable);
    // Notes the subfolders of folder d for the next level, or takes d off the list when it
    // cannot be listed. With a trap, d is the level's first folder: failures on the way to its
    // listing are reported through the trap. False when the window was closed meanwhile.
    bool ListSubfolders(const QString& d, QStringList& folders, QStringList& newFolders,
                        QStringList& unnamable, Trap* beforeListing);
    std::optional<quint32> FolderAttributes(const QString& path) const noexcept;

    const FileSystem& m_fileSystem;
    EventPump& m_events;
    ErrorReport& m_report;
    // While a tree is scanned, the attributes read of each folder: the scan asks about every
    // folder at its parent's level and again at its own.
    int m_scanDepth = 0;
    mutable QHash<QString, std::optional<quint32>> m_scanAttributes;
    // The listing of each folder the last scan read, by the folder as the scan gives it: one
    // read of a folder serves both its subfolders and its files. A new scan starts afresh, and
    // FilesToAdd lets each go once it has taken its files.
    QHash<QString, QList<DirectoryEntry>> m_scanListings;
};

} // namespace dravenholt
