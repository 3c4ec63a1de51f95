#include "PrintSystem.h"

#include "helpers/CupsHarness.h"
#include "platform/cups/CupsPrinters.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

namespace dravenholt::testing {

namespace {

// The CUPS adapter before a private cupsd of the tests' harness, worked with CUPS's own
// commands.
class CupsPrintSystem final : public PrintSystem {
public:
    Printers& printers() override { return m_printers; }

    QString Start() override
    {
        if (const QString why = m_cups.Start(); !why.isEmpty())
            return why;
        for (const char* queue : {"Alpha", "Beta", "Gamma"})
            m_cups.AddQueue(QString::fromLatin1(queue));
        return {};
    }

    QString Print(const QString& queue, const QString& title) override
    {
        return Run(QStringLiteral("lp"),
                   {QStringLiteral("-d"), queue, QStringLiteral("-t"), title, QStringLiteral("-o"),
                    QStringLiteral("raw")},
                   title.toUtf8() + '\n');
    }

    bool Printed(const QString& queue, const QString& title, int timeoutMs) const override
    {
        const QString line = QStringLiteral("title=") + title + QLatin1Char('\n');
        const QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            for (const CupsHarness::Job& job : m_cups.Jobs(queue)) {
                if (job.meta.contains(line))
                    return true;
            }
            if (deadline.hasExpired())
                return false;
            QThread::msleep(50);
        }
    }

    QString Refuse(const QString& queue) override
    {
        return Run(QStringLiteral("cupsreject"), {QStringLiteral("-r"), RefusedBecause(), queue});
    }

    QString Pause(const QString& queue) override
    {
        return Run(QStringLiteral("cupsdisable"), {QStringLiteral("-r"), PausedBecause(), queue});
    }

    QString Resume(const QString& queue) override
    {
        const QString accepted = Run(QStringLiteral("cupsaccept"), {queue});
        const QString enabled = Run(QStringLiteral("cupsenable"), {queue});
        return accepted + enabled;
    }

    QString StopService() override
    {
        m_cups.Stop();
        return {};
    }

    QString RefusedBecause() const override { return QStringLiteral("out of paper"); }
    QString PausedBecause() const override { return QStringLiteral("Out of toner"); }

    Failure NoSuchPrinterToUse(const QString& name) const override
    {
        return Failure(FailureCode::Unexpected,
                       QStringLiteral("There is no printer named \"%1\"").arg(name));
    }

    Failure NoSuchPrinterToAsk(const QString&) const override
    {
        return Failure(qint32(1030), QStringLiteral("The printer or class does not exist."));
    }

    QString UnreachableText() const override
    {
        return QStringLiteral("The printing service (CUPS) cannot be reached: ");
    }

    QString UnlistedJobsText(const QString&) const override { return {}; }

private:
    // Empty when the command did what it was asked; otherwise what it said.
    static QString Run(const QString& program, const QStringList& arguments,
                       const QByteArray& input = {})
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(30000))
            return QStringLiteral("%1 did not finish: %2").arg(program, process.errorString());
        const QString said = QString::fromLocal8Bit(process.readAll());
        if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
            return {};
        return QStringLiteral("%1 %2 failed: %3")
            .arg(program, arguments.join(QLatin1Char(' ')), said);
    }

    CupsHarness m_cups; // first: CUPS_SERVER and HOME point at it before anything asks CUPS
    CupsPrinters m_printers;
};

} // namespace

std::unique_ptr<PrintSystem> MakePrintSystem()
{
    return std::make_unique<CupsPrintSystem>();
}

} // namespace dravenholt::testing
