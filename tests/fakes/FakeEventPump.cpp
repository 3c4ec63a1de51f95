#include "FakeEventPump.h"

#include <QCoreApplication>

namespace dravenholt {

void FakeEventPump::ProcessPendingEvents() noexcept
{
    ++yields;
    if (onYield)
        onYield(yields);
}

void FakeEventPump::ServeUntil(const std::function<bool()>& finished) noexcept
{
    QCoreApplication::processEvents();
    while (!finished())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

} // namespace dravenholt
