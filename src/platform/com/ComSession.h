#pragma once

#include <QtGlobal>

#include <unknwn.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace dravenholt::com {

class ComApartment;
class ServerProcesses;

// The objects of one office, from its service manager on. Once the program gives up on the
// office (a call past its deadline, or the program ending in a call), the session ends: its
// objects refuse every call without reaching the office, and the next CreateObject starts a new
// session. An ended session's references are never released: an office that does not answer
// may not answer a release either, and the office thread must not wait for it. The office
// processes the program's creates started are ended with it (ServerProcesses).
class ComSession final {
public:
    explicit ComSession(std::shared_ptr<ComApartment> apartment);
    Q_DISABLE_COPY_MOVE(ComSession)

    ComApartment& Apartment() const { return *m_apartment; }
    bool Ended() const noexcept { return m_ended; }
    // Any thread.
    void End() noexcept;
    // The office's processes, watched from the session's first create on.
    void WatchServer(std::shared_ptr<ServerProcesses> server);
    std::shared_ptr<ServerProcesses> Server() const;
    // Any thread: lets go of a reference of the session's.
    void Release(IUnknown* object) noexcept;

private:
    std::shared_ptr<ComApartment> m_apartment;
    std::atomic<bool> m_ended{false};
    mutable std::mutex m_mutex;
    std::shared_ptr<ServerProcesses> m_server;
};

} // namespace dravenholt::com
