#include "PrintSystem.h"

#include "fakes/FakePrinters.h"

namespace dravenholt::testing {

namespace {

// The fake the logic's tests use, set up as those tests set it up for what a print system does:
// the print system of the platform the tests are built for.
class FakePrintSystem final : public PrintSystem {
public:
    Printers& printers() override { return m_printers; }

    QString Start() override
    {
        m_printers.installed = {QStringLiteral("Alpha"), QStringLiteral("Beta"),
                                QStringLiteral("Gamma")};
#ifdef Q_OS_WIN
        m_printers.namesWithBlanks = true;
#endif
        return {};
    }

    QString Print(const QString& queue, const QString& title) override
    {
        // The job of a paused queue waits; any other prints at once.
        m_printers.AddJob(queue, title,
                          m_printers.paused.contains(queue) ? PrintJob::State::Pending
                                                            : PrintJob::State::Completed);
        return {};
    }

    bool Printed(const QString& queue, const QString& title, int) const override
    {
        for (const PrintJob& job : m_printers.jobs.value(queue)) {
            if (job.name == title && job.state == PrintJob::State::Completed)
                return true;
        }
        return false;
    }

    QString Refuse(const QString& queue) override
    {
        m_printers.refusing[queue] =
            QStringLiteral("the printer %1 does not accept jobs (%2)").arg(queue, RefusedBecause());
#ifdef Q_OS_WIN
        m_printers.paused[queue] = PausedBecause(); // used offline, its jobs wait
#endif
        return {};
    }

    QString Pause(const QString& queue) override
    {
        m_printers.paused[queue] = PausedBecause();
        return {};
    }

    QString Resume(const QString& queue) override
    {
        m_printers.refusing.remove(queue);
        m_printers.paused.remove(queue);
        return {};
    }

    QString StopService() override
    {
        m_printers.unreachable = true;
        return {};
    }

#ifdef Q_OS_WIN
    QString RefusedBecause() const override
    {
        return QStringLiteral("set to be used offline");
    }
    QString PausedBecause() const override
    {
        return QStringLiteral("the printer is offline");
    }
#else
    QString RefusedBecause() const override
    {
        return QStringLiteral("out of paper");
    }
    QString PausedBecause() const override
    {
        return QStringLiteral("Out of toner");
    }
#endif

    Failure NoSuchPrinterToUse(const QString&) const override
    {
        return Failure(qint32(1801), QStringLiteral("The printer name is invalid."));
    }

    Failure NoSuchPrinterToAsk(const QString&) const override
    {
        return Failure(qint32(1030), QStringLiteral("The printer or class does not exist."));
    }

    // The texts of the fake's failures are its tests' own; its code is the contract.
    QString UnreachableText() const override
    {
        return {};
    }

    QString UnlistedJobsText(const QString&) const override
    {
        return {};
    }

private:
    FakePrinters m_printers;
};

} // namespace

std::unique_ptr<PrintSystem> MakePrintSystem()
{
    return std::make_unique<FakePrintSystem>();
}

} // namespace dravenholt::testing
