#include "FolderScan.h"

#include "Wildcard.h"
#include "platform/EventPump.h"
#include "platform/Failure.h"
#include "platform/FileSystem.h"
#include "shell/PathText.h"
#include "shell/Tags.h"
#include "shell/Trap.h"

#include <QScopeGuard>

namespace dravenholt {

namespace {

constexpr quint32 HiddenArchive = FileAttribute::Hidden | FileAttribute::Archive;

} // namespace

FolderScan::FolderScan(const FileSystem& fileSystem, EventPump& events, ErrorReport& report)
    : m_fileSystem(fileSystem)
    , m_events(events)
    , m_report(report)
{
}

bool FolderScan::IsFolder(const QString& path) const noexcept
{
    const auto attributes = FolderAttributes(path);
    return attributes && (*attributes & FileAttribute::Directory);
}

std::optional<quint32> FolderScan::FolderAttributes(const QString& path) const noexcept
{
    if (m_scanDepth == 0)
        return m_fileSystem.Attributes(path);
    const auto known = m_scanAttributes.constFind(path);
    if (known != m_scanAttributes.cend())
        return *known;
    const auto attributes = m_fileSystem.Attributes(path);
    m_scanAttributes.insert(path, attributes);
    return attributes;
}

bool FolderScan::HasUnsafeCharacters(const QString& name)
{
    // Names stay in their own encoding here; only control characters make one unusable.
    for (QChar c : name) {
        const char16_t code = c.unicode();
        if (code < 32 || (code >= 127 && code <= 159))
            return true;
    }
    return false;
}

ScanResult FolderScan::MatchingFiles(const QString& folder, const QString& pattern)
{
    const QString base = AsFolder(folder, m_fileSystem.Form());
    const QString folded = pattern.toCaseFolded();
    ScanResult found;
    // The listing already tells which entries are existing regular files (links followed),
    // which is the existence test; asking again for each file would double the work.
    for (const DirectoryEntry& entry : ListFiles(base)) {
        if (!entry.isFile || !MatchesFolded(entry.name, folded))
            continue;
        (entry.textName ? found.paths : found.unnamable).append(base + entry.name);
    }
    return found;
}

QList<DirectoryEntry> FolderScan::ListFiles(const QString& base) const
{
    try {
        return m_fileSystem.ListFolder(base, ListedEntries::Files);
    } catch (const Failure&) {
        return {}; // a folder that is not there, or cannot be listed, has no files to give
    }
}

ScanResult FolderScan::FilesToAdd(const QStringList& folders, const QString& pattern)
{
    // Whatever the last scan kept and this does not use is of no use after it either.
    const auto letGo = qScopeGuard([this] { m_scanListings.clear(); });
    ScanResult found;
    const PathForm form = m_fileSystem.Form();
    const QString folded = pattern.toCaseFolded();
    for (const QString& folder : folders) {
        const QString base = AsFolder(folder, form);
        // What the scan kept of this folder is let go as soon as it is used, so the paths
        // made from it take the memory it held. It holds the subfolders too, which are passed
        // over as no files.
        QList<DirectoryEntry> listing;
        if (const auto kept = m_scanListings.find(folder); kept != m_scanListings.end()) {
            listing = std::move(*kept);
            m_scanListings.erase(kept);
        } else {
            listing = ListFiles(base);
        }
        // A name holds no separator, so only the folder's part of a path has any to collapse.
        QString collapsed;
        for (const DirectoryEntry& entry : std::as_const(listing)) {
            if (!entry.isFile || !MatchesFolded(entry.name, folded))
                continue;
            if (!entry.textName) {
                found.unnamable.append(base + entry.name);
                continue;
            }
            if (entry.name.startsWith(QLatin1Char('~')))
                continue;
            // Only a file the listing saw as hidden can be exactly hidden and archive.
            if (entry.hidden && m_fileSystem.Attributes(base + entry.name) == HiddenArchive)
                continue;
            if (collapsed.isNull())
                collapsed = CollapseSeparators(base, form);
            // Made at its size at once: a QString joined to a QString grows as an append does.
            found.paths.append(QStringView(collapsed) + entry.name);
        }
    }
    return found;
}

bool FolderScan::Yield()
{
    m_events.ProcessPendingEvents();
    return !m_events.ProgramEnding();
}

bool FolderScan::ExcludedFolder(const QString& folder) const noexcept
{
    return ExcludedByAttributes(folder, FolderAttributes(folder));
}

bool FolderScan::ExcludedByAttributes(const QString& folder,
                                      std::optional<quint32> attributes) const noexcept
{
    // A hidden system folder, link or not; the root is always looked into, though a drive root
    // carries exactly these bits.
    if (m_fileSystem.IsRoot(folder))
        return false;
    constexpr quint32 HiddenSystemFolder =
        FileAttribute::Directory | FileAttribute::Hidden | FileAttribute::System;
    return attributes && (*attributes == HiddenSystemFolder ||
                          *attributes == (HiddenSystemFolder | FileAttribute::ReparsePoint));
}

ScanResult FolderScan::Folders(const QStringList& folders, bool recurse)
{
    m_scanListings.clear();
    ScanResult found{folders, {}};
    ScanLevel(found.paths, recurse, found.unnamable);
    return found;
}

void FolderScan::ScanLevel(QStringList& folders, bool recurse, QStringList& unnamable)
{
    ++m_scanDepth;
    const auto scanned = qScopeGuard([this] {
        if (--m_scanDepth == 0)
            m_scanAttributes.clear();
    });
    // Steps, as a report numbers them:
    //   116  the level's first folder, read afresh just before its listing ("Path not found"
    //        when it has gone)
    //   150  the next level, when recursing
    // What fails while a folder is listed falls under the listing rule, which reports nothing.
    Trap trap(m_report, Tags::AddSubfolders());
    QStringList newFolders;

    // The list loses entries while it is walked; the walk goes over the entries it had.
    const QStringList walk = folders;
    bool listing = false;
    for (const QString& d : walk) {
        if (!IsFolder(d))
            continue;
        if (!m_fileSystem.FitsPathLimit(d))
            continue;
        if (!ListSubfolders(d, folders, newFolders, unnamable, listing ? nullptr : &trap))
            return;
        listing = true;
    }

    if (recurse && !newFolders.isEmpty())
        trap.Run(150, [&] { ScanLevel(newFolders, true, unnamable); });
    if (m_events.ProgramEnding())
        return;
    for (const QString& n : std::as_const(newFolders)) {
        if (!IsFolder(n))
            continue;
        if (!Yield())
            return;
        if (!ExcludedFolder(n))
            folders.append(n);
    }
}

bool FolderScan::ListSubfolders(const QString& d, QStringList& folders, QStringList& newFolders,
                                QStringList& unnamable, Trap* beforeListing)
{
    if (!Yield())
        return false;
    if (beforeListing) {
        // The level's first folder: read afresh, for it may have gone while the window had its
        // turn, and reported when it has.
        const std::optional<quint32> attributes = m_fileSystem.Attributes(d);
        m_scanAttributes.insert(d, attributes);
        if (!attributes) {
            beforeListing->Report(
                116, Failure(FailureCode::PathNotFound, QStringLiteral("Path not found")));
            return true;
        }
        if (ExcludedByAttributes(d, attributes))
            return true;
    }
    // The listing rule: whatever fails while this folder is listed ends the work on it; a
    // refused or vanished folder also leaves the list. No message either way.
    try {
        if (!beforeListing && ExcludedFolder(d))
            return true;
        // Files and subfolders in one read: FilesToAdd takes the files from it.
        const QList<DirectoryEntry> entries = m_fileSystem.ListFolder(d, ListedEntries::All);
        m_scanListings.insert(d, entries);
        const QChar separator = m_fileSystem.Form().separator;
        for (const DirectoryEntry& sub : entries) {
            if (!sub.isFolder)
                continue;
            if (!Yield())
                return false;
            const QString& nm = sub.name;
            if (!sub.textName) {
                if (!sub.isLink)
                    unnamable.append(d + nm + separator);
                continue;
            }
            if (!m_fileSystem.FitsNameLimit(nm))
                continue;
            if (HasUnsafeCharacters(nm))
                continue;
            if (sub.isLink) // a link is not followed below the folder chosen
                continue;
            newFolders.append(d + nm + separator);
        }
    } catch (const Failure& failure) {
        if (failure.code() == FailureCode::PermissionDenied ||
            failure.code() == FailureCode::PathNotFound) {
            const qsizetype at = folders.indexOf(d);
            if (at >= 0)
                folders.removeAt(at);
        }
    }
    return true;
}

} // namespace dravenholt
