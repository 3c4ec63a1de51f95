#pragma once

#include <QtGlobal>

#include <objbase.h>

#include <memory>
#include <mutex>

class QObject;

namespace dravenholt::com {

class ComMessageFilter;
class ComSession;

// The office thread's COM apartment: single-threaded, as automation clients' are, with a message
// filter through which a call the program gave up on is cancelled. Opened and closed on the
// office thread; the objects of the apartment may be let go of on any thread and are released
// on the office thread all the same.
class ComApartment final {
public:
    // On the office thread. Throws Failure when COM does not start there.
    ComApartment();
    // The apartment must have been closed by then, on its thread.
    ~ComApartment();
    Q_DISABLE_COPY_MOVE(ComApartment)

    // On the office thread: releases what is still queued, removes the filter and ends COM
    // there. References let go of later are dropped unreleased: their objects went with the
    // apartment.
    void Close() noexcept;

    // Any thread: releases a reference of the apartment's on its thread.
    void Release(IUnknown* object) noexcept;

    // The office thread's call in progress, made for session, or none. While an ended session's
    // call waits for its server, COM asks the filter, which cancels it.
    void BeginCall(const std::shared_ptr<ComSession>& session) noexcept;
    void EndCall() noexcept;
    bool CallGivenUp() const noexcept;
    // Any thread: makes COM consult the filter of a call waiting on the office thread, so that a
    // call of a session that has just ended is cancelled now rather than at the next message.
    void WakeCall() const noexcept;

private:
    DWORD m_threadId;
    ComMessageFilter* m_filter = nullptr;
    std::shared_ptr<ComSession> m_callSession; // office thread only
    mutable std::mutex m_mutex;
    bool m_open = false;
    QObject* m_releaser = nullptr; // lives in the office thread: what is queued to it runs there
};

} // namespace dravenholt::com
