#pragma once

#include "platform/automation/Variant.h"

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

namespace dravenholt {

class EventPump;

// Every call into the office adapter runs on this one thread, while the calling thread waits
// with the window still taking its close and the program its termination signal (user input
// waits). A call that does not end by its deadline, or is still waiting when the program ends,
// is ended by ending the office: the office's connection then fails the call at once.
class OfficeThread final {
public:
    // endOffice ends the office process at once and may be called from any thread; ending
    // tells that the program is ending. window serves the program's window while a call waits;
    // without one, what is not user input is served, which on X11 and Windows leaves a window's
    // close waiting too (for programs without a window to close).
    OfficeThread(int deadlineMs, std::function<void()> endOffice, std::function<bool()> ending,
                 EventPump* window = nullptr);
    ~OfficeThread();
    Q_DISABLE_COPY_MOVE(OfficeThread)

    // Runs work there and returns its result, or throws what it threw. work owns what it uses:
    // a call given up on may still end after Run has returned. Throws Failure
    // (FailureCode::OfficeTimedOut) when the deadline passed or the program is ending; the
    // office was ended then.
    Variant Run(std::function<Variant()> work);
    // Runs work there and waits for it however long it takes: for what may not be given up
    // on (ending the office with the program).
    void RunToEnd(const std::function<void()>& work);

private:
    struct Call;

    QThread m_thread;
    QObject* m_worker; // lives in m_thread: what is queued to it runs there
    QObject m_waker;   // lives in the calling thread: a finished call wakes it
    int m_deadlineMs;
    std::function<void()> m_endOffice;
    std::function<bool()> m_ending;
    EventPump* m_window;
    bool m_stuck = false; // a call did not come back even after the office was ended
};

} // namespace dravenholt
