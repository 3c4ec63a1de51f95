#include "QtEventPump.h"

#include <QCoreApplication>

namespace dravenholt {

void QtEventPump::ProcessPendingEvents() noexcept
{
    // What was kept back during the last call came first.
    m_heldInput.Release();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtEventPump::ServeUntil(const std::function<bool()>& finished) noexcept
{
    const HeldInput::Hold hold(m_heldInput);
    QEventLoop::ProcessEventsFlags wait = QEventLoop::AllEvents;
    for (;;) {
        // What was posted meanwhile (a queued request to end, a precise timer's event) is
        // delivered before the wait: Qt's Windows event dispatcher delivers posted events only as
        // it starts, and then waits for the next system message however long that takes.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(wait);
        if (finished())
            return;
        wait |= QEventLoop::WaitForMoreEvents;
    }
}

} // namespace dravenholt
