#include "QtEventPump.h"

#include <QCoreApplication>

namespace dravenholt {

void QtEventPump::ProcessPendingEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace dravenholt
