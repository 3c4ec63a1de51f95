#include "AddFolder.h"

#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Failure.h"
#include "platform/FileSystem.h"
#include "shell/Tags.h"
#include "shell/Trap.h"

#include <QFile>
#include <QScopeGuard>

namespace dravenholt {

namespace {

constexpr QChar Separator = QLatin1Char('/');

// Two runs of a pass: every non-overlapping pair of separators becomes one.
QString CollapsePairs(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        result.append(text.at(i));
        if (text.at(i) == Separator && i + 1 < text.size() && text.at(i + 1) == Separator)
            ++i;
    }
    return result;
}

bool IsRoot(const QString& folder)
{
    for (QChar c : folder) {
        if (c != Separator)
            return false;
    }
    return !folder.isEmpty();
}

// An iterative wildcard match with one back-track point per star; the name is folded one
// character at a time, the pattern already is.
bool MatchFrom(const QString& name, qsizetype n, const QString& pattern, qsizetype p)
{
    qsizetype starP = -1;
    qsizetype starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern.at(p) == QLatin1Char('?') || pattern.at(p) == name.at(n).toCaseFolded())) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern.at(p) == QLatin1Char('*')) {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern.at(p) == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

} // namespace

QString CollapseDoubledSeparators(const QString& path)
{
    if (path.isEmpty() || path.at(0) != Separator)
        return CollapsePairs(path);
    qsizetype first = 1;
    while (first < path.size() && path.at(first) == Separator)
        ++first;
    return Separator + CollapsePairs(path.mid(first));
}

AddFolder::AddFolder(const FileSystem& fileSystem, Dialogs& dialogs, EventPump& events,
                     ErrorReport& report)
    : m_fileSystem(fileSystem)
    , m_dialogs(dialogs)
    , m_events(events)
    , m_report(report)
{
}

QString AddFolder::ChooseFolder(const QString& title, const QString& startFolder)
{
    return m_dialogs.ChooseFolder(title, startFolder);
}

bool AddFolder::IsExistingFile(const QString& path) const
{
    return m_fileSystem.IsOpenableFile(path);
}

bool AddFolder::IsFolder(const QString& path) const
{
    const auto attributes = FolderAttributes(path);
    return attributes && (*attributes & FileAttribute::Directory);
}

std::optional<quint32> AddFolder::FolderAttributes(const QString& path) const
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

bool AddFolder::HasUnsafeCharacters(const QString& name)
{
    // Names stay in their own encoding here; only control characters make one unusable.
    for (QChar c : name) {
        const char16_t code = c.unicode();
        if (code < 32 || (code >= 127 && code <= 159))
            return true;
    }
    return false;
}

bool AddFolder::MatchesWildcard(const QString& name, const QString& pattern)
{
    return MatchesFolded(name, pattern.toCaseFolded());
}

bool AddFolder::MatchesFolded(const QString& name, const QString& foldedPattern)
{
    if (foldedPattern == QStringLiteral("*.*") || foldedPattern == QStringLiteral("*"))
        return true;
    return MatchFrom(name, 0, foldedPattern, 0);
}

QStringList AddFolder::ListFolderFiles(const QString& folder, const QString& pattern)
{
    const QString base = folder.endsWith(Separator) ? folder : folder + Separator;
    QStringList names;
    QList<DirectoryEntry> entries;
    try {
        entries = m_fileSystem.ListFolder(base, ListedEntries::Files);
    } catch (const Failure&) {
        return names; // a folder that is not there, or cannot be listed, has no files to give
    }
    // The listing already tells which entries are existing regular files (links followed),
    // which is the existence test; asking again for each file would double the work.
    const QString folded = pattern.toCaseFolded();
    for (const DirectoryEntry& entry : std::as_const(entries)) {
        if (!entry.isFile || !MatchesFolded(entry.name, folded))
            continue;
        if (entry.textName)
            names.append(entry.name);
        else
            m_unnamable.append(base + entry.name);
    }
    return names;
}

QStringList AddFolder::TakeUnnamable()
{
    return std::exchange(m_unnamable, {});
}

void ReportUnnamable(Dialogs& dialogs, const QString& title, const QStringList& names)
{
    if (names.isEmpty())
        return;
    constexpr qsizetype shownAtMost = 20;
    QStringList lines;
    for (const QString& name : names.first(std::min(names.size(), shownAtMost))) {
        lines << (name.endsWith(Separator)
                      ? name + QStringLiteral(" (a folder: the files in it were not added)")
                      : name);
    }
    if (names.size() > shownAtMost)
        lines << QStringLiteral("... and %1 more").arg(names.size() - shownAtMost);
    dialogs.ShowMessage(
        QStringLiteral("These names are not valid UTF-8 text, so the program cannot name them to "
                       "the office; they were not added. Rename them to print them.\r\n\r\n") +
            lines.join(QStringLiteral("\r\n")),
        title, MessageButtons::Ok, MessageIcon::Warning);
}

bool AddFolder::Yield()
{
    m_events.ProcessPendingEvents();
    return !m_events.ProgramEnding();
}

bool AddFolder::ExcludedFolder(const QString& folder) const
{
    return ExcludedByAttributes(folder, FolderAttributes(folder));
}

bool AddFolder::ExcludedByAttributes(const QString& folder, std::optional<quint32> attributes) const
{
    // A hidden system folder, link or not; the root is always looked into. Nothing here ever
    // carries the system bit, so this holds for no folder, as the rule means it to.
    if (IsRoot(folder))
        return false;
    constexpr quint32 HiddenSystemFolder =
        FileAttribute::Directory | FileAttribute::Hidden | FileAttribute::System;
    return attributes && (*attributes == HiddenSystemFolder ||
                          *attributes == (HiddenSystemFolder | FileAttribute::ReparsePoint));
}

void AddFolder::AddSubfolders(QStringList& folders, bool recurse)
{
    ++m_scanDepth;
    const auto scanned = qScopeGuard([this] {
        if (--m_scanDepth == 0)
            m_scanAttributes.clear();
    });
    // Steps:
    //   104       a new-folder list
    //   106-148   each folder: 108 a folder?, 110 path too long?, 114 yield, 116 hidden system
    //             folder?, 118-136 its subfolders to the new list; 138-148 the listing rule
    //   150       the next level, when recursing
    //   152-160   each new folder: 154 a folder?, 156 yield, 158 hidden system folder?, 160 taken
    // The trap reports what fails until the first listing of this level is under way, and again
    // from 150 on; in between the listing rule holds, which reports nothing.
    Trap trap(m_report, Tags::AddSubfolders());
    QStringList newFolders; // 104

    // The list loses entries while it is walked; the walk goes over the entries it had.
    const QStringList walk = folders;
    bool listing = false;
    for (const QString& d : walk) {
        if (!IsFolder(d)) // 108
            continue;
        if (QFile::encodeName(d).size() >= PathLimit) // 110
            continue;
        if (!ListSubfolders(d, folders, newFolders, listing ? nullptr : &trap))
            return;
        listing = true;
    }

    if (recurse && !newFolders.isEmpty()) // 150
        trap.Run(150, [&] { AddSubfolders(newFolders, true); });
    if (m_events.ProgramEnding())
        return;
    for (const QString& n : std::as_const(newFolders)) { // 152
        if (!IsFolder(n))                                // 154
            continue;
        if (!Yield()) // 156
            return;
        if (trap.Test(158, [&] { return !ExcludedFolder(n); }))
            trap.Run(160, [&] { folders.append(n); });
    }
}

bool AddFolder::ListSubfolders(const QString& d, QStringList& folders, QStringList& newFolders,
                               Trap* beforeListing)
{
    if (!Yield()) // 114
        return false;
    if (beforeListing) {
        // The level's first folder: what fails on the way to its listing is reported. Read
        // afresh, for the folder may have gone while the window had its turn.
        bool excluded = true;
        beforeListing->Run(116, [&] {
            const auto attributes = m_fileSystem.Attributes(d);
            m_scanAttributes.insert(d, attributes);
            if (!attributes)
                throw Failure(FailureCode::PathNotFound, QStringLiteral("Path not found"));
            excluded = ExcludedByAttributes(d, attributes);
        });
        // A test that failed takes its branch: the folder is not listed.
        if (excluded)
            return true;
    }
    // The listing rule: whatever fails while this folder is listed ends the work on it; a
    // refused or vanished folder also leaves the list. No message either way.
    try {
        if (!beforeListing && ExcludedFolder(d)) // 116
            return true;
        const QList<DirectoryEntry> entries = m_fileSystem.ListFolder(d, ListedEntries::Folders);
        for (const DirectoryEntry& sub : entries) { // 118
            if (!Yield())                           // 120
                return false;
            const QString& nm = sub.name; // 122
            if (!sub.textName) {
                if (!sub.isLink)
                    m_unnamable.append(d + nm + Separator);
                continue;
            }
            if (QFile::encodeName(nm).size() > NameLimit) // 124
                continue;
            if (HasUnsafeCharacters(nm)) // 126
                continue;
            if (nm == QStringLiteral(".") || nm == QStringLiteral("..")) // 130
                continue;
            if (sub.isLink) // a link is not followed below the folder chosen
                continue;
            newFolders.append(d + nm + Separator); // 132, 134
        }
    } catch (const Failure& failure) { // 138 to 148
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
