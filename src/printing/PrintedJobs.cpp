#include "PrintedJobs.h"

#include "platform/Printers.h"
#include "shell/PathText.h"

#include <QMap>

#include <algorithm>

namespace dravenholt {

namespace {

// The office names a job after the document's file name, unless the document has a title.
bool NamedFor(const PrintJob& job, const QString& path, PathForm form)
{
    return job.name == FileNameOf(path, form);
}

} // namespace

PrintedJobs::PrintedJobs(Printers& printers, PathForm form)
    : m_printers(printers)
    , m_form(form)
{
}

PrintedJobs::~PrintedJobs()
{
    if (m_following)
        m_printers.StopFollowing(m_following);
}

void PrintedJobs::Begin(const QString& printer)
{
    m_printer = printer;
    m_lastJob = 0;
    if (m_following)
        m_printers.StopFollowing(m_following);
    // Followed first: a job made meanwhile is seen one way or the other.
    m_following = m_printers.FollowJobs(printer);
    m_unlisted.clear();
    try {
        for (const PrintJob& job : m_printers.JobsAfter(printer, 0))
            m_lastJob = std::max(m_lastJob, job.id);
    } catch (const Failure& failure) {
        // A spooler that cannot list jobs still prints (wine's, for one): without the jobs
        // before the run, no later listing could tell this run's jobs from older ones.
        if (failure.code() != FailureCode::PrintServiceUnavailable)
            throw;
        m_unlisted = failure.description();
    }
}

QList<PrintJob> PrintedJobs::NewJobs() const
{
    // The jobs the following saw, completed ones too, and what the job list still holds, which
    // says more of each (why it stopped); in the order the print system took them.
    QMap<int, PrintJob> jobs;
    if (m_following) {
        for (const PrintJob& job : m_printers.FollowedJobs(m_following)) {
            if (job.id > m_lastJob)
                jobs.insert(job.id, job);
        }
    }
    for (const PrintJob& job : m_printers.JobsAfter(m_printer, m_lastJob)) {
        PrintJob& known = jobs[job.id];
        const QString followedName = known.name;
        known = job;
        if (known.name.isEmpty())
            known.name = followedName;
    }
    return jobs.values();
}

PrintJob PrintedJobs::Confirm(const QString& path, const QString& cause)
{
    const auto why = [&](const QString& reason) { return cause.isEmpty() ? reason : cause; };
    if (!m_unlisted.isEmpty())
        throw MayNotBePrinted(path, why(m_unlisted));
    QList<PrintJob> jobs;
    try {
        jobs = NewJobs();
    } catch (const Failure& failure) {
        // The office has handed its job over, or tried to: only the print system could say
        // whether it arrived, and it cannot be asked.
        if (failure.code() == FailureCode::PrintServiceUnavailable)
            throw MayNotBePrinted(path, why(failure.description()));
        throw NotPrinted(path, why(failure.description()));
    }
    // This file's job is the first new one named for it, so that a job of another program that
    // printed there meanwhile is not taken for it. The office names a job after the document's
    // title instead where the document has one: then the first new job is the file's.
    auto job = std::find_if(jobs.cbegin(), jobs.cend(),
                            [&](const PrintJob& each) { return NamedFor(each, path, m_form); });
    if (job == jobs.cend())
        job = jobs.cbegin();
    if (job == jobs.cend()) {
        QString refusal;
        try {
            refusal = m_printers.Refusal(m_printer);
        } catch (const Failure& failure) {
            refusal = failure.description();
        }
        // A printer that refuses jobs is the reason, whatever else happened.
        throw NotPrinted(
            path, refusal.isEmpty()
                      ? why(QStringLiteral("no print job reached the printer %1").arg(m_printer))
                      : refusal);
    }
    m_lastJob = job->id;
    PrintJob found = *job;
    // A job kept back waits for its printer when the printer was paused; the job itself need
    // not say so.
    if (found.state == PrintJob::State::Pending) {
        try {
            QString message;
            if (m_printers.Paused(m_printer, message)) {
                found.printerStopped = true;
                found.printerMessage = message;
            }
        } catch (const Failure&) {
            // What the job says is all there is.
        }
    }
    if (job->Failed()) {
        const QString state = job->state == PrintJob::State::Cancelled ? QStringLiteral("cancelled")
                                                                       : QStringLiteral("aborted");
        QString reason = QStringLiteral("job %1 on the printer %2 was %3")
                             .arg(QString::number(job->id), m_printer, state);
        if (!job->stateMessage.isEmpty())
            reason += QStringLiteral(": ") + job->stateMessage;
        throw NotPrinted(path, reason); // what the print system did with the job
    }
    return found;
}

Failure PrintedJobs::MayNotBePrinted(const QString& path, const QString& reason)
{
    return Failure(FailureCode::PrinterError,
                   QStringLiteral("The file may not have been printed: %1 (%2)").arg(path, reason));
}

Failure PrintedJobs::NotPrinted(const QString& path, const QString& reason)
{
    return Failure(FailureCode::PrinterError,
                   QStringLiteral("The file was not printed: %1 (%2)").arg(path, reason));
}

} // namespace dravenholt
