#include "platform/QuitOnTermination.h"

#include <QTest>
#include <QThread>

#include <atomic>

#include <windows.h>

using namespace dravenholt;

namespace {

// Handlers run newest first until one says it handled the event. Installed before the program's,
// this one runs only when the program's let the event pass on, towards the system's own handling,
// which ends the process at once; it stops it there, so the test can tell.
std::atomic<int> g_passedOn = 0;

BOOL WINAPI CatchPassedOn(DWORD)
{
    ++g_passedOn;
    return TRUE;
}

} // namespace

// Ctrl+C on the program's console ends it as closing the window does: the end runs once, from
// the event loop, and the event goes no further.
class WindowsTerminationTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void ctrlCRunsTheEndFromTheEventLoop();
};

void WindowsTerminationTest::ctrlCRunsTheEndFromTheEventLoop()
{
    // A console of the test's own, so the event reaches no other program, with Ctrl+C taken as
    // an event (a process started in a group of its own ignores it otherwise).
    ::FreeConsole();
    QVERIFY(::AllocConsole());
    QVERIFY(::SetConsoleCtrlHandler(nullptr, FALSE));
    QVERIFY(::SetConsoleCtrlHandler(CatchPassedOn, TRUE));
    int ends = 0;
    Qt::HANDLE endThread = nullptr;
    QuitOnTerminationSignals([&] {
        ++ends;
        endThread = QThread::currentThreadId();
    });
    QVERIFY(::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
    QTRY_COMPARE(ends, 1);
    QCOMPARE(endThread, QThread::currentThreadId());
    QCOMPARE(g_passedOn.load(), 0);
    // Nothing more arrives later.
    QTest::qWait(200);
    QCOMPARE(ends, 1);
}

QTEST_GUILESS_MAIN(WindowsTerminationTest)
#include "test_windows_termination.moc"
