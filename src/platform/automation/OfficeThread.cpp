#include "OfficeThread.h"

#include "platform/EventPump.h"
#include "platform/Failure.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>

namespace dravenholt {

// What a call and its caller share; the call may outlive the caller's wait.
struct OfficeThread::Call {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    Variant result;
    std::exception_ptr error;
};

OfficeThread::OfficeThread(int deadlineMs, std::function<void()> endOffice,
                           std::function<bool()> ending, EventPump* window)
    : m_worker(new QObject)
    , m_deadlineMs(deadlineMs)
    , m_endOffice(std::move(endOffice))
    , m_ending(std::move(ending))
    , m_window(window)
{
    m_thread.setObjectName(QStringLiteral("office calls"));
    m_worker->moveToThread(&m_thread);
    m_thread.start();
}

OfficeThread::~OfficeThread()
{
    m_worker->deleteLater();
    m_thread.quit();
    if (!m_thread.wait(std::chrono::seconds(30))) {
        // A call that not even the end of the office brought back: the thread cannot be
        // joined, and waiting for it would keep the program from ending.
        m_thread.terminate();
        m_thread.wait();
    }
}

void OfficeThread::RunToEnd(const std::function<void()>& work)
{
    QMetaObject::invokeMethod(m_worker, work, Qt::BlockingQueuedConnection);
}

Variant OfficeThread::Run(std::function<Variant()> work)
{
    if (m_stuck)
        throw Failure(FailureCode::OfficeTimedOut,
                      QStringLiteral("the office does not answer and could not be ended"));
    auto call = std::make_shared<Call>();
    QObject* waker = &m_waker;
    QMetaObject::invokeMethod(
        m_worker,
        [call, work = std::move(work), waker] {
            Variant result;
            std::exception_ptr error;
            try {
                result = work();
            } catch (...) {
                error = std::current_exception();
            }
            {
                const std::lock_guard lock(call->mutex);
                call->result = std::move(result);
                call->error = error;
                call->done = true;
            }
            call->finished.notify_all();
            // Wakes the caller's wait; dropped if the caller gave up and went away.
            QMetaObject::invokeMethod(
                waker, [] {}, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);

    const auto isDone = [&] {
        const std::lock_guard lock(call->mutex);
        return call->done;
    };
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(m_deadlineMs);
    // The window repaints, closes and takes the termination signal meanwhile; user input waits
    // until the call is back, as it would while the call ran on this thread.
    const auto over = [&] { return isDone() || !deadline.isActive() || m_ending(); };
    if (m_window) {
        m_window->ServeUntil(over);
    } else {
        for (;;) {
            // What was posted meanwhile (a queued request to end, a precise timer's event) is
            // delivered before the wait: Qt's Windows event dispatcher delivers posted events
            // only as it starts, and then waits for the next system message however long that
            // takes.
            QCoreApplication::sendPostedEvents();
            if (over())
                break;
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                            QEventLoop::WaitForMoreEvents);
        }
    }

    std::unique_lock lock(call->mutex);
    if (!call->done) {
        const bool timedOut = !deadline.isActive();
        lock.unlock();
        // Without its office the call fails at once; it is waited for so that the next call
        // does not queue behind it.
        m_endOffice();
        lock.lock();
        if (!call->finished.wait_for(lock, std::chrono::seconds(20), [&] { return call->done; }))
            m_stuck = true;
        throw Failure(FailureCode::OfficeTimedOut,
                      timedOut ? QStringLiteral("the office did not finish in %1 s and was ended")
                                     .arg(m_deadlineMs / 1000)
                               : QStringLiteral("the program is ending"));
    }
    if (call->error)
        std::rethrow_exception(call->error);
    return std::move(call->result);
}

} // namespace dravenholt
