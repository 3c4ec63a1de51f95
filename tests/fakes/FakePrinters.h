#pragma once

#include "platform/Failure.h"
#include "platform/Printers.h"

#include <QMap>
#include <QStringList>

#include <functional>

namespace dravenholt {

// Printers in memory; every change of the default is logged, and the jobs of each printer are
// what the test puts there (or what `onPrint` adds).
class FakePrinters final : public Printers {
public:
    QStringList InstalledPrinters() const override
    {
        if (unreachable)
            throw Failure(1282, QStringLiteral("Service Unavailable"));
        return installed;
    }
    QString DefaultPrinter() const override
    {
        if (unreachable || defaultUnreadable)
            throw Failure(-2147467259, QStringLiteral("The default printer cannot be read"));
        return environmentDefault.isEmpty() ? defaultPrinter : environmentDefault;
    }
    QString UserDefaultPrinter() const override
    {
        if (unreachable || defaultUnreadable)
            throw Failure(-2147467259, QStringLiteral("The default printer cannot be read"));
        return defaultPrinter;
    }
    void SetDefaultPrinter(const QString& name) override
    {
        if (unreachable || !installed.contains(name))
            throw Failure(1801, QStringLiteral("The printer name is invalid."));
        if (onSetDefault)
            onSetDefault(name);
        defaultPrinter = name;
        defaultChanges << name;
    }
    void StoreUserDefault(const QString& name) override
    {
        defaultPrinter = name;
        defaultChanges << name;
    }
    QList<PrintJob> JobsAfter(const QString& printer, int jobId) const override
    {
        ++jobQueries;
        if (unreachable)
            throw Failure(1282, QStringLiteral("The printing service (CUPS) cannot be reached"));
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
    int FollowJobs(const QString& printer) noexcept override
    {
        if (!canFollow || unreachable)
            return 0;
        followings.insert(++lastFollowing, {printer, lastJobId});
        return lastFollowing;
    }
    QList<PrintJob> FollowedJobs(int following) override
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
    void StopFollowing(int following) noexcept override { followings.remove(following); }
    QString Refusal(const QString& printer) const override { return refusing.value(printer); }

    // A job as the office makes it for a printed document, on the printer it prints on.
    void AddJob(const QString& printer, const QString& name,
                PrintJob::State state = PrintJob::State::Completed)
    {
        jobs[printer].append({++lastJobId, name, state, QString()});
    }

    QStringList installed;
    QString defaultPrinter;     // the one the user stored
    QString environmentDefault; // what PRINTER or LPDEST name
    QStringList defaultChanges; // each default stored; empty for "none"
    QMap<QString, QList<PrintJob>> jobs;
    QMap<QString, QString> refusing; // printers that take no jobs, and why
    int lastJobId = 0;
    mutable int jobQueries = 0;
    std::function<void(const QString&)> onSetDefault;
    bool unreachable = false;
    bool keepsHistory = true; // finished jobs stay listed
    bool canFollow = true;
    QMap<int, std::pair<QString, int>> followings; // printer, last job id when it began
    int lastFollowing = 0;
    bool defaultUnreadable = false;
};

} // namespace dravenholt
