#include "PrintedJobs.h"

#include "PrintRun.h"
#include "platform/Printers.h"

#include <algorithm>

namespace dravenholt {

namespace {

// The office names a job after the document's file name, unless the document has a title.
bool NamedFor(const PrintJob& job, const QString& path)
{
    return job.name == GetFileName(path);
}

} // namespace

PrintedJobs::PrintedJobs(const Printers& printers)
    : m_printers(printers)
{
}

void PrintedJobs::Begin(const QString& printer)
{
    m_printer = printer;
    m_lastJob = 0;
    for (const PrintJob& job : m_printers.JobsAfter(printer, 0))
        m_lastJob = std::max(m_lastJob, job.id);
}

void PrintedJobs::Confirm(const QString& path)
{
    QList<PrintJob> jobs;
    try {
        jobs = m_printers.JobsAfter(m_printer, m_lastJob);
    } catch (const Failure& failure) {
        throw NotPrinted(path, failure.description());
    }
    // This file's job is the first new one named for it, so that a job of another program that
    // printed there meanwhile is not taken for it. The office names a job after the document's
    // title instead where the document has one: then the first new job is the file's.
    auto job = std::find_if(jobs.cbegin(), jobs.cend(),
                            [&](const PrintJob& each) { return NamedFor(each, path); });
    if (job == jobs.cend())
        job = jobs.cbegin();
    if (job == jobs.cend()) {
        QString refusal;
        try {
            refusal = m_printers.Refusal(m_printer);
        } catch (const Failure& failure) {
            refusal = failure.description();
        }
        throw NotPrinted(path,
                         refusal.isEmpty()
                             ? QStringLiteral("no print job reached the printer %1").arg(m_printer)
                             : refusal);
    }
    m_lastJob = job->id;
    if (job->Failed()) {
        const QString state = job->state == PrintJob::State::Cancelled ? QStringLiteral("cancelled")
                                                                       : QStringLiteral("aborted");
        QString reason = QStringLiteral("job %1 on the printer %2 was %3")
                             .arg(QString::number(job->id), m_printer, state);
        if (!job->stateMessage.isEmpty())
            reason += QStringLiteral(": ") + job->stateMessage;
        throw NotPrinted(path, reason);
    }
}

Failure PrintedJobs::NotPrinted(const QString& path, const QString& reason)
{
    return Failure(FailureCode::PrinterError,
                   QStringLiteral("The file was not printed: %1 (%2)").arg(path, reason));
}

} // namespace dravenholt
