#include "FakePrinters.h"

#include "platform/Failure.h"

namespace dravenholt {

QStringList FakePrinters::InstalledPrinters() const
{
    if (unreachable)
        throw Failure(1282, QStringLiteral("Service Unavailable"));
    return installed;
}

QString FakePrinters::DefaultPrinter() const
{
    if (unreachable || defaultUnreadable)
        throw Failure(-2147467259, QStringLiteral("The default printer cannot be read"));
    return environmentDefault.isEmpty() ? defaultPrinter : environmentDefault;
}

QString FakePrinters::UserDefaultPrinter() const
{
    if (unreachable || defaultUnreadable)
        throw Failure(-2147467259, QStringLiteral("The default printer cannot be read"));
    return defaultPrinter;
}

bool FakePrinters::IsPrinterName(const QString& name) const noexcept
{
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || (!namesWithBlanks && c.isSpace()))
            return false;
    }
    return !name.isEmpty();
}

void FakePrinters::SetDefaultPrinter(const QString& name)
{
    if (unreachable || !installed.contains(name))
        throw Failure(1801, QStringLiteral("The printer name is invalid."));
    if (onSetDefault)
        onSetDefault(name);
    defaultPrinter = name;
    defaultChanges << name;
}

void FakePrinters::StoreUserDefault(const QString& name)
{
    defaultPrinter = name;
    defaultChanges << name;
}

QList<PrintJob> FakePrinters::JobsAfter(const QString& printer, int jobId) const
{
    ++jobQueries;
    if (unreachable)
        throw Failure(1282, QStringLiteral("The printing service (CUPS) cannot be reached"));
    if (jobsUnlisted)
        throw Failure(1282, QStringLiteral("The print spooler failed to report the jobs"));
    if (!installed.contains(printer))
        throw Failure(1030, QStringLiteral("The printer or class does not exist."));
    QList<PrintJob> after;
    for (const PrintJob& job : jobs.value(printer)) {
        // Without a job history the print system lists only jobs that are not done yet.
        if (job.id > jobId && (keepsHistory || job.state != PrintJob::State::Completed))
            after << job;
    }
    return after;
}

bool FakePrinters::Paused(const QString& printer, QString& message) const
{
    if (unreachable)
        throw Failure(1282, QStringLiteral("The printing service (CUPS) cannot be reached"));
    if (!paused.contains(printer))
        return false;
    message = paused.value(printer);
    return true;
}

int FakePrinters::FollowJobs(const QString& printer) noexcept
{
    if (!canFollow || unreachable)
        return 0;
    followings.insert(++lastFollowing, {printer, lastJobId});
    return lastFollowing;
}

QList<PrintJob> FakePrinters::FollowedJobs(int following)
{
    if (unreachable)
        throw Failure(1282, QStringLiteral("The printing service (CUPS) cannot be reached"));
    const auto [printer, from] = followings.value(following);
    QList<PrintJob> seen;
    for (const PrintJob& job : jobs.value(printer)) {
        if (job.id > from)
            seen << job;
    }
    return seen;
}

void FakePrinters::AddJob(const QString& printer, const QString& name, PrintJob::State state)
{
    PrintJob job;
    job.id = ++lastJobId;
    job.name = name;
    job.state = state;
    jobs[printer].append(job);
}

} // namespace dravenholt
