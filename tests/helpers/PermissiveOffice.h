#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QThread>
#include <QUrl>

#include <csignal>

#include <unistd.h>

namespace dravenholt::testing {

// Opens the file in an office of its own that runs every document macro without asking (a new
// profile at the lowest macro security level), and tells whether the file's macro wrote the
// marker file within a minute. It shows that a test file's macro is one that does run.
inline bool MacroRunsWhereAllowed(const QString& officeProgram, const QString& file,
                                  const QString& marker, const QString& profileFolder)
{
    QDir().mkpath(profileFolder + QStringLiteral("/user"));
    QFile settings(profileFolder + QStringLiteral("/user/registrymodifications.xcu"));
    if (!settings.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // (No raw string here: moc reads this header with the test's source.)
    settings.write(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
        "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
        "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\">"
        "<prop oor:name=\"MacroSecurityLevel\" oor:op=\"fuse\"><value>0</value></prop></item>\n"
        "</oor:items>\n");
    settings.close();
    QProcess office;
    office.setStandardOutputFile(QProcess::nullDevice());
    office.setStandardErrorFile(QProcess::nullDevice());
    // A group of its own, so that the launcher and the office both go at the end.
    office.setChildProcessModifier([] { ::setsid(); });
    office.start(officeProgram,
                 {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                  QStringLiteral("--nologo"),
                  QStringLiteral("-env:UserInstallation=") +
                      QUrl::fromLocalFile(profileFolder).toString(QUrl::FullyEncoded),
                  file});
    if (!office.waitForStarted(10000))
        return false;
    const QDeadlineTimer deadline(60000);
    while (!QFile::exists(marker) && !deadline.hasExpired())
        QThread::msleep(100);
    ::kill(-office.processId(), SIGKILL);
    office.waitForFinished(10000);
    return QFile::exists(marker);
}

} // namespace dravenholt::testing
