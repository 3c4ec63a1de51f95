/*
 * Writes a profile with the macro security level at 0, starts the office on the file with it and
 * polls for the marker. The answer is whether the marker exists at the end, so the caller has to
 * pass one that does not exist yet: a marker left from before gives true without a start.
 */
#include "PermissiveOffice.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <csignal>

#include <sys/prctl.h>

namespace dravenholt::testing {

bool MacroRunsWhereAllowed(const QString& officeProgram, const QString& file, const QString& marker,
                           const QString& profileFolder)
{
    QDir().mkpath(profileFolder + QStringLiteral("/user"));
    QFile settings(profileFolder + QStringLiteral("/user/registrymodifications.xcu"));
    if (!settings.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    settings.write(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
        "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
        "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\">"
        "<prop oor:name=\"MacroSecurityLevel\" oor:op=\"fuse\"><value>0</value></prop></item>\n"
        "</oor:items>\n");
    // Closing writes out what is still buffered; the office reads the settings when it starts.
    settings.close();
    // The office's own process, not its launcher, so that it ends with the test however the
    // test ends.
    const QString binary =
        QFileInfo(officeProgram).canonicalPath() + QStringLiteral("/soffice.bin");
    // One deadline for all the starts together, not a minute for each.
    const QDeadlineTimer deadline(60000);
    for (int start = 0; start < 3 && !QFile::exists(marker); ++start) {
        QProcess office;
        office.setStandardOutputFile(QProcess::nullDevice());
        office.setStandardErrorFile(QProcess::nullDevice());
        // Runs in the child before the office's program is loaded: the kernel then kills the
        // office when the thread that started it ends.
        office.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        office.start(binary, {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                              QStringLiteral("--nologo"),
                              QStringLiteral("-env:UserInstallation=") +
                                  QUrl::fromLocalFile(profileFolder).toString(QUrl::FullyEncoded),
                              file});
        if (!office.waitForStarted(10000))
            return false;
        while (!QFile::exists(marker) && office.state() == QProcess::Running &&
               !deadline.hasExpired())
            office.waitForFinished(100);
        // Does nothing to an office that has already ended, whose exit code stays for the check
        // below. One killed here counts as crashed, which ends the loop.
        office.kill();
        office.waitForFinished(10000);
        // A new profile makes the office set it up and then ask to be started again (81).
        if (office.exitStatus() != QProcess::NormalExit || office.exitCode() != 81)
            break;
    }
    return QFile::exists(marker);
}

} // namespace dravenholt::testing
