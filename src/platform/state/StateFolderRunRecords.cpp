#include "StateFolderRunRecords.h"

#include "platform/Failure.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace dravenholt {

StateFolderRunRecords::StateFolderRunRecords(QString folder)
    : m_folder(std::move(folder))
{
}

void StateFolderRunRecords::Keep(const QStringList& lines)
{
    QDir().mkpath(m_folder);
    // The moment first, so names sort by age; the process id keeps two copies' records apart.
    const QString name =
        QStringLiteral("run-%1-%2.txt")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")))
            .arg(QCoreApplication::applicationPid());
    QSaveFile out(m_folder + QLatin1Char('/') + name);
    if (!out.open(QIODevice::WriteOnly))
        throw FileFailure(out);
    for (const QString& line : lines)
        out.write((line + QLatin1Char('\n')).toUtf8());
    if (!out.commit())
        throw FileFailure(out);

    QStringList records =
        QDir(m_folder).entryList({QStringLiteral("run-*.txt")}, QDir::Files, QDir::Name);
    while (records.size() > KeptRecords)
        QFile::remove(m_folder + QLatin1Char('/') + records.takeFirst());
}

} // namespace dravenholt
