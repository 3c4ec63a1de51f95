#include "StateFolderRunRecords.h"

#include "PrivateFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace dravenholt {

namespace {

// The names the program gives its records, and nothing else in the folder.
bool IsRecordName(const QString& name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^run-[0-9]{8}-[0-9]{6}-[0-9]{3}-[0-9]+\\.txt$"));
    return pattern.match(name).hasMatch();
}

} // namespace

StateFolderRunRecords::StateFolderRunRecords(QString folder)
    : m_folder(std::move(folder))
{
}

void StateFolderRunRecords::Keep(const QStringList& lines)
{
    // The state folder and the records' folder, each a real folder of the user's alone: the
    // records list every file printed, and no link leads them (or their pruning) elsewhere.
    PrivateFiles::MakeFolder(QFileInfo(m_folder).absolutePath());
    PrivateFiles::MakeFolder(m_folder);
    // The moment first, so names sort by age; the process id keeps two copies' records apart.
    const QString name =
        QStringLiteral("run-%1-%2.txt")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")))
            .arg(QCoreApplication::applicationPid());
    QByteArray text;
    for (const QString& line : lines)
        text += (line + QLatin1Char('\n')).toUtf8();
    PrivateFiles::WriteNew(m_folder + QLatin1Char('/') + name, text);

    // Only the program's own records go, the oldest first.
    QStringList records;
    for (const QString& entry :
         QDir(m_folder).entryList(QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::Name)) {
        if (IsRecordName(entry) && PrivateFiles::IsOwnFile(m_folder + QLatin1Char('/') + entry))
            records << entry;
    }
    while (records.size() > KeptRecords)
        QFile::remove(m_folder + QLatin1Char('/') + records.takeFirst());
}

} // namespace dravenholt
