#include "helpers/CupsHarness.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTextStream>

// with-private-cups QUEUE... -- COMMAND [ARGUMENT...]
// Runs the command against a private cupsd that holds the named raw queues, the first one the
// default, and ends with the command's exit code. The system's CUPS is never asked.
int main(int argc, char** argv)
{
    using dravenholt::testing::CupsHarness;
    CupsHarness cups; // before anything talks to CUPS: it points CUPS_SERVER at itself
    QCoreApplication application(argc, argv);
    QTextStream err(stderr);

    QStringList arguments = QCoreApplication::arguments().mid(1);
    const qsizetype separator = arguments.indexOf(QStringLiteral("--"));
    if (separator < 1 || separator + 1 >= arguments.size()) {
        err << "usage: with-private-cups QUEUE... -- COMMAND [ARGUMENT...]\n";
        return 2;
    }
    const QStringList queues = arguments.mid(0, separator);
    const QStringList command = arguments.mid(separator + 1);

    if (const QString why = cups.Start(); !why.isEmpty()) {
        err << "the private cupsd does not run: " << why << '\n';
        return 1;
    }
    // lpadmin warns that raw queues are deprecated; they still work.
    for (const QString& queue : queues)
        cups.AddQueue(queue);
    cups.SetDefault(queues.first());

    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start(command.first(), command.mid(1));
    if (!process.waitForStarted(30000)) {
        err << command.first() << ": " << process.errorString() << '\n';
        return 1;
    }
    process.waitForFinished(-1);
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : 1;
}
