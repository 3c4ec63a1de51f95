#pragma once

#include "platform/PrintJob.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dravenholt::testing {

// How a job's state, a job and a list of jobs read in a failure.
inline QString StateName(PrintJob::State state)
{
    switch (state) {
    case PrintJob::State::Pending:
        return QStringLiteral("pending");
    case PrintJob::State::Held:
        return QStringLiteral("held");
    case PrintJob::State::Processing:
        return QStringLiteral("processing");
    case PrintJob::State::Stopped:
        return QStringLiteral("stopped");
    case PrintJob::State::Cancelled:
        return QStringLiteral("cancelled");
    case PrintJob::State::Aborted:
        return QStringLiteral("aborted");
    case PrintJob::State::Completed:
        return QStringLiteral("completed");
    }
    return QStringLiteral("state %1").arg(int(state));
}

inline QString JobText(const PrintJob& job)
{
    return QStringLiteral("job %1 \"%2\" %3%4")
        .arg(QString::number(job.id), job.name, StateName(job.state),
             job.printerStopped ? QStringLiteral(" (printer stopped)") : QString());
}

inline QString JobsText(const QList<PrintJob>& jobs)
{
    QStringList texts;
    for (const PrintJob& job : jobs)
        texts << JobText(job);
    return texts.isEmpty() ? QStringLiteral("no job") : texts.join(QStringLiteral(", "));
}

} // namespace dravenholt::testing
