/*
 * Goes through the numbered folders of /proc and keeps the processes whose command line holds both
 * "soffice" and the pipe's name.
 */
#include "OfficeProcesses.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>

namespace dravenholt::testing {

QList<pid_t> OfficeProcessesOnPipe(const QString& pipeName)
{
    QList<pid_t> found;
    const QStringList entries =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isPid = false;
        const pid_t pid = entry.toInt(&isPid);
        if (!isPid)
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        // A process that ended after the listing has no cmdline left to open and is passed over.
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = cmdline.readAll();
        // The closing ";" keeps pipe "a1" from matching "pipe,name=a12;".
        if (line.contains("soffice") &&
            line.contains((QStringLiteral("pipe,name=") + pipeName + QStringLiteral(";")).toUtf8()))
            found.append(pid);
    }
    return found;
}

} // namespace dravenholt::testing
