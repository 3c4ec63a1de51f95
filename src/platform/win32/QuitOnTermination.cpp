#include "platform/QuitOnTermination.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <windows.h>

namespace dravenholt {

namespace {

std::function<void()> g_end;

// The system calls this on a thread of its own, started for the event.
BOOL WINAPI OnConsoleEvent(DWORD event)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            application, [] { g_end(); }, Qt::QueuedConnection);
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)
        return TRUE;
    // After a close, logoff or shutdown the system ends the process as soon as this returns;
    // waiting here leaves the event loop the time the system grants to end the program itself.
    ::Sleep(INFINITE);
    return TRUE;
}

} // namespace

void QuitOnTerminationSignals(std::function<void()> end)
{
    g_end = std::move(end);
    ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

} // namespace dravenholt
