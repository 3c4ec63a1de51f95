#include "QtEventPump.h"

#include <QCoreApplication>

namespace dravenholt {

void QtEventPump::ProcessPendingEvents() noexcept
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace dravenholt
