#include "StateFileJournal.h"

#include "CopySlot.h"
#include "platform/Failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <optional>

namespace dravenholt {

namespace {

const QString Suffix = QStringLiteral(".default-printer");

bool Running(const QString& folder, const QString& key)
{
    // Only a held lock shows a copy alive. A record keyed otherwise (by a process id, as older
    // versions wrote when no slot was free) is taken as left behind: a process id says nothing
    // once another process has it.
    bool isNumber = false;
    const int number = key.toInt(&isNumber);
    return isNumber && number > 0 && CopySlot::IsHeld(folder, number);
}

QString KeyOf(const QString& file)
{
    const QString name = QFileInfo(file).fileName();
    return name.mid(5, name.size() - 5 - Suffix.size()); // "copy-" KEY ".default-printer"
}

// The record in the file; none when it is not whole (cut short by a full disk, or empty).
std::optional<DefaultPrinterSwitch> Read(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw FileFailure(in);
    DefaultPrinterSwitch change;
    bool previous = false;
    bool chosen = false;
    while (!in.atEnd()) {
        const QByteArray raw = in.readLine();
        if (!raw.endsWith('\n'))
            break; // a last line cut short
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QStringLiteral("previous="))) {
            change.previous = line.mid(9);
            previous = true;
        } else if (line.startsWith(QStringLiteral("chosen="))) {
            change.chosen = line.mid(7);
            chosen = true;
        }
    }
    if (!previous || !chosen)
        return std::nullopt;
    return change;
}

} // namespace

StateFileJournal::StateFileJournal(const CopySlot& slot)
    : m_slot(slot)
{
}

QString StateFileJournal::OwnFile() const
{
    return m_slot.Folder() + QStringLiteral("/copy-") + m_slot.Key() + Suffix;
}

void StateFileJournal::Record(const DefaultPrinterSwitch& change)
{
    // A record that no held lock shows alive would be taken for a leftover of an ended copy.
    if (m_slot.Number() == 0)
        throw Failure(FailureCode::PermissionDenied,
                      QStringLiteral("no copy slot can be held in %1").arg(m_slot.Folder()));
    // Whole or not at all, and on the disk before the default is switched. The file keeps what
    // it wrote in a buffer until the commit, whose own check misses a failure of that last
    // write (a full disk committed an empty record): each write is checked as it is made.
    QSaveFile out(OwnFile());
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw FileFailure(out);
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray record =
        QStringLiteral("previous=%1\nchosen=%2\n").arg(change.previous, change.chosen).toUtf8();
    if (out.write(record) != record.size()) {
        const Failure failure = FileFailure(out);
        out.cancelWriting();
        throw failure;
    }
    if (!out.commit())
        throw FileFailure(out);
    m_recorded = true;
}

void StateFileJournal::Remove() noexcept
{
    QFile::remove(OwnFile());
    m_recorded = false;
}

QList<StateFileJournal::Entry> StateFileJournal::Entries() const
{
    const QDir folder(m_slot.Folder());
    QFileInfoList files = folder.entryInfoList({QStringLiteral("copy-*") + Suffix}, QDir::Files);
    std::sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified() < b.lastModified();
    });
    QList<Entry> entries;
    for (const QFileInfo& file : files) {
        Entry entry;
        entry.file = file.absoluteFilePath();
        entry.own = KeyOf(entry.file) == m_slot.Key();
        entry.running = entry.own ? m_recorded : Running(folder.path(), KeyOf(entry.file));
        entries.append(entry);
    }
    return entries;
}

QList<DefaultPrinterSwitch> StateFileJournal::OfRunningCopies() const
{
    QList<DefaultPrinterSwitch> changes;
    for (const Entry& entry : Entries()) {
        if (!entry.running || entry.own)
            continue;
        // A copy whose record is not whole could not have switched: there is none.
        if (const auto change = Read(entry.file))
            changes.append(*change);
    }
    return changes;
}

QList<DefaultPrinterJournal::Leftover> StateFileJournal::LeftByEndedCopies() const
{
    QList<Leftover> leftovers;
    for (const Entry& entry : Entries()) {
        if (entry.running)
            continue;
        // A record cut short is no record: its copy switched nothing on it (an older version
        // did, and what the user had is lost with it). It goes.
        if (const auto change = Read(entry.file))
            leftovers.append({entry.file, *change});
        else
            QFile::remove(entry.file);
    }
    return leftovers;
}

void StateFileJournal::Forget(const QString& key) noexcept
{
    QFile::remove(key);
}

} // namespace dravenholt
