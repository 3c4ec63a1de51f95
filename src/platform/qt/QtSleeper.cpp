/*
 * Blocks the calling thread, with negative durations raised to zero.
 */
#include "QtSleeper.h"

#include <QThread>

namespace dravenholt {

void QtSleeper::Sleep(int milliseconds)
{
    QThread::msleep(qMax(0, milliseconds));
}

} // namespace dravenholt
