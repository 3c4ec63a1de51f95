#include "Waiting.h"

#include <QDeadlineTimer>
#include <QThread>

namespace dravenholt::testing {

bool WaitUntil(int timeoutMs, const std::function<bool(QString& seen)>& look, QString& seen,
               int intervalMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Looked at once more when the time is up: a slow look must not lose a condition that
        // came meanwhile.
        const bool expired = deadline.hasExpired();
        if (look(seen))
            return true;
        if (expired)
            return false;
        QThread::msleep(qMin<qint64>(intervalMs, qMax<qint64>(1, deadline.remainingTime())));
    }
}

} // namespace dravenholt::testing
