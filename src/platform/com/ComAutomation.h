#pragma once

#include "platform/automation/Automation.h"

#include <memory>
#include <mutex>

namespace dravenholt::com {

class ComApartment;
class ComSession;

// Automation over COM: CreateObject makes an object of a registered class by its ProgID
// ("com.sun.star.ServiceManager") and reaches it through IDispatch. Made, used and destroyed on
// one thread, the office thread, whose COM apartment it opens and closes.
class ComAutomation final : public Automation {
public:
    // Throws Failure (CannotCreateObject) when COM does not start on this thread.
    ComAutomation();
    ~ComAutomation() override;
    Q_DISABLE_COPY_MOVE(ComAutomation)

    ObjectRef CreateObject(const QString& className) override;

    // Any thread: gives up on the office of the current session, whose call is past its
    // deadline. The office processes the program's creates started are ended (ServerProcesses),
    // and a call of it waiting for them is cancelled; its objects refuse every later call; the next
    // CreateObject starts a new session.
    void EndOffice() noexcept;

private:
    std::shared_ptr<ComSession> Session();

    std::shared_ptr<ComApartment> m_apartment;
    std::mutex m_mutex;
    std::shared_ptr<ComSession> m_session; // the current one, made on first use
};

} // namespace dravenholt::com
