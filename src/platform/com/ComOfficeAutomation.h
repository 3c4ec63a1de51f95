#pragma once

#include "platform/automation/Automation.h"
#include "platform/automation/OfficeThread.h"

#include <atomic>
#include <functional>
#include <memory>

namespace dravenholt {

namespace com {
class ComAutomation;
}

// The office over OLE Automation, as the program's logic sees it on every platform: every call
// runs on one thread of its own (the office thread, a single-threaded COM apartment) within
// the deadline. A call past it, or still waiting when ending() turns true, fails with
// FailureCode::OfficeTimedOut, and the office is given up on: the office processes that COM
// started for the program are ended (an office the user had running before is never touched),
// a call of it still waiting is cancelled through the office thread's message filter, its
// objects refuse every later call (RPC_E_DISCONNECTED, "The object invoked has disconnected
// from its clients."), and the next CreateObject starts anew with a new service manager. A call
// into a server in the program's own process cannot be cancelled; the office thread waits for
// it as OfficeThread describes, serving the window meanwhile when given.
class ComOfficeAutomation final : public Automation {
public:
    explicit ComOfficeAutomation(
        int deadlineMs, std::function<bool()> ending = [] { return false; },
        EventPump* window = nullptr);
    ~ComOfficeAutomation() override;
    Q_DISABLE_COPY_MOVE(ComOfficeAutomation)

    ObjectRef CreateObject(const QString& className) override;

private:
    void EndOffice() noexcept;

    std::unique_ptr<com::ComAutomation> m_automation; // made, used and ended on the office thread
    std::atomic<com::ComAutomation*> m_made{nullptr}; // the same, for giving up on it from here
    OfficeThread m_thread;
};

} // namespace dravenholt
