#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace dravenholt {

class Dialogs;
class ErrorReport;
class EventPump;
class FileSystem;
class Trap;

// Turning a folder into files: the folder chooser, the breadth-first scan of a tree, the
// files of one folder by wildcard, and the tests on the way.
class AddFolder final {
public:
    static constexpr int PathLimit = 4096; // PATH_MAX, in bytes
    static constexpr int NameLimit = 255;  // NAME_MAX, in bytes

    AddFolder(const FileSystem& fileSystem, Dialogs& dialogs, EventPump& events,
              ErrorReport& report);

    // The folder chosen, or empty when cancelled.
    QString ChooseFolder(const QString& title, const QString& startFolder);
    // Extends folders (each ending with a separator) by their subfolders, level by level.
    // Folders whose listing is refused or gone leave the list; links to folders are not
    // followed. Yields to the window once per folder and per subfolder entry; stops at once
    // when the window was closed meanwhile. Under its own error trap: a failure before the
    // first listing of a level, or while the new folders are taken, is reported; what fails
    // while a folder is listed is not.
    void AddSubfolders(QStringList& folders, bool recurse);
    // The names of the files in folder (hidden ones too, never subfolders) that match the
    // pattern without regard to case, in listing order; none for a missing or unlistable folder.
    // Matching files whose names are not valid text are noted instead (see TakeUnnamable).
    QStringList ListFolderFiles(const QString& folder, const QString& pattern);
    // The files and folders met since the last call whose names are not valid text, shown as
    // ShownName writes them; folders end with a separator.
    QStringList TakeUnnamable();
    bool IsExistingFile(const QString& path) const;
    bool IsFolder(const QString& path) const;
    static bool HasUnsafeCharacters(const QString& name);
    // "*" any run of characters, "?" any one; "*.*" is every name, dot or not.
    static bool MatchesWildcard(const QString& name, const QString& pattern);
    static bool MatchesFolded(const QString& name, const QString& foldedPattern);

private:
    bool Yield();
    bool ExcludedFolder(const QString& folder) const;
    bool ExcludedByAttributes(const QString& folder, std::optional<quint32> attributes) const;
    // Notes the subfolders of folder d for the next level, or takes d off the list when it
    // cannot be listed. With a trap, d is the level's first folder: failures on the way to its
    // listing are reported through the trap. False when the window was closed meanwhile.
    bool ListSubfolders(const QString& d, QStringList& folders, QStringList& newFolders,
                        Trap* beforeListing);
    std::optional<quint32> FolderAttributes(const QString& path) const;

    const FileSystem& m_fileSystem;
    Dialogs& m_dialogs;
    EventPump& m_events;
    ErrorReport& m_report;
    QStringList m_unnamable;
    // While a tree is scanned, the attributes read of each folder: the scan asks about every
    // folder at its parent's level and again at its own.
    int m_scanDepth = 0;
    mutable QHash<QString, std::optional<quint32>> m_scanAttributes;
};

// Tells the user, in one box, of the files and folders that could not be added because their
// names are not valid text; nothing when there are none.
void ReportUnnamable(Dialogs& dialogs, const QString& title, const QStringList& names);

// Replaces each doubled separator with one, pairs taken left to right ("a///b" gives "a//b"),
// as joining a folder that ends with one and a name leaves them. A path that starts with
// separators keeps exactly one there (no network form here).
QString CollapseDoubledSeparators(const QString& path);

} // namespace dravenholt
