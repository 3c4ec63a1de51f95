/*
 * Blocks the calling thread; a negative duration counts as zero.
 */
#include "QtSleeper.h"

#include <QThread>

namespace dravenholt {

void QtSleeper::Sleep(int milliseconds) noexcept
{
    QThread::msleep(qMax(0, milliseconds));
}

} // namespace dravenholt
