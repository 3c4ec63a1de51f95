#include "platform/win32/QuitOnTermination.h"

#include <QTest>
#include <QThread>

#include <windows.h>

using namespace dravenholt;

// Ctrl+C on the program's console ends it as closing the window does: the end runs once, from
// the event loop, and the system's own handling (which would end the process at once) does not
// run.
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
    int ends = 0;
    Qt::HANDLE endThread = nullptr;
    QuitOnTerminationSignals([&] {
        ++ends;
        endThread = QThread::currentThreadId();
    });
    QVERIFY(::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
    QTRY_COMPARE(ends, 1);
    QCOMPARE(endThread, QThread::currentThreadId());
    // Nothing more arrives later.
    QTest::qWait(200);
    QCOMPARE(ends, 1);
}

QTEST_GUILESS_MAIN(WindowsTerminationTest)
#include "test_windows_termination.moc"
