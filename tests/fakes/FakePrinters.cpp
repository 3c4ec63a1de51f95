#include "FakePrinters.h"

#include "platform/Failure.h"

#include <algorithm>

namespace dravenholt {

namespace {

const char NoSuchPrinter[] = "The printer or class does not exist.";
const char Unreachable[] = "The printing service (CUPS) cannot be reached";

// The Windows spooler's names: blanks and most signs are names' own; no comma (it separates the
// stored default's name from its port), no "!", backslashes only as a connection's
// "\\server\printer".
bool IsSpoolerName(const QString& name)
{
    if (name.isEmpty() || name.size() > 259)
        return false;
    if (std::any_of(name.cbegin(), name.cend(), [](QChar c) {
            return c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char(',') ||
                   c == QLatin1Char('!');
        }))
        return false;
    if (!name.contains(QLatin1Char('\\')))
        return true;
    const QStringList parts = name.mid(2).split(QLatin1Char('\\'));
    return name.startsWith(QStringLiteral("\\\\")) && parts.size() == 2 && !parts[0].isEmpty() &&
           !parts[1].isEmpty();
}

// CUPS's names: no blank (lpoptions would read what follows as options), no quote, no "#", no
// backslash; at most 127 characters.
bool IsCupsName(const QString& name)
{
    return !name.isEmpty() && name.size() <= 127 &&
           std::none_of(name.cbegin(), name.cend(), [](QChar c) {
               return c.unicode() <= 0x20 || c.unicode() == 0x7f || c == QLatin1Char('\\') ||
                      c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('#');
           });
}

} // namespace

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
    const QString picked = environmentDefault.isEmpty() ? defaultPrinter : environmentDefault;
    // The spooler goes by the stored name; CUPS passes over a printer it does not have.
    if (!namesWithBlanks && !installed.contains(picked))
        return {};
    return picked;
}

QString FakePrinters::UserDefaultPrinter() const
{
    // Kept by the user's own settings, so read while the print service is away.
    if (defaultUnreadable)
        throw Failure(-2147467259, QStringLiteral("The default printer cannot be read"));
    return defaultPrinter;
}

bool FakePrinters::IsPrinterName(const QString& name) const noexcept
{
    return namesWithBlanks ? IsSpoolerName(name) : IsCupsName(name);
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
        throw Failure(1282, QString::fromLatin1(Unreachable));
    if (jobsUnlisted)
        throw Failure(1282, QStringLiteral("The print spooler failed to report the jobs"));
    if (!installed.contains(printer))
        throw Failure(1030, QString::fromLatin1(NoSuchPrinter));
    QList<PrintJob> after;
    for (const PrintJob& job : jobs.value(printer)) {
        // Without a job history the print system lists only jobs that are not done yet.
        if (job.id > jobId && (keepsHistory || job.state != PrintJob::State::Completed))
            after << job;
    }
    return after;
}

QString FakePrinters::Refusal(const QString& printer) const
{
    if (unreachable)
        throw Failure(1282, QString::fromLatin1(Unreachable));
    if (!installed.contains(printer))
        throw Failure(1030, QString::fromLatin1(NoSuchPrinter));
    return refusing.value(printer);
}

bool FakePrinters::Paused(const QString& printer, QString& message) const
{
    if (unreachable)
        throw Failure(1282, QString::fromLatin1(Unreachable));
    if (!installed.contains(printer))
        throw Failure(1030, QString::fromLatin1(NoSuchPrinter));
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
        throw Failure(1282, QString::fromLatin1(Unreachable));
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
