/*
 * Reads from /proc where threads of a process wait in the kernel, for one thread or for each
 * thread listed.
 */
#include "ThreadStates.h"

#include <QDir>
#include <QFile>

namespace dravenholt::testing {

QString WaitChannel(qint64 pid, qint64 thread)
{
    QFile channel(QStringLiteral("/proc/%1/task/%2/wchan").arg(pid).arg(thread));
    if (!channel.open(QIODevice::ReadOnly))
        return {};
    const QString name = QString::fromLatin1(channel.readAll()).trimmed();
    // The kernel writes 0 for a thread that is not waiting, which becomes the empty answer.
    return name == QStringLiteral("0") ? QString() : name;
}

QStringList WaitChannels(qint64 pid)
{
    QStringList channels;
    const QStringList threads =
        QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // A thread that ends after the listing keeps its entry, with nothing after the space.
    for (const QString& thread : threads)
        channels << thread + QLatin1Char(' ') + WaitChannel(pid, thread.toLongLong());
    return channels;
}

} // namespace dravenholt::testing
