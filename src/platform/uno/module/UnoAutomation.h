#pragma once

#include "Session.h"
#include "platform/automation/Automation.h"

namespace dravenholt::uno {

// Creating "com.sun.star.ServiceManager" gives the service manager of the program's own office.
class UnoAutomation final : public Automation {
public:
    explicit UnoAutomation(const UnoOptions& options);

    ObjectRef CreateObject(const QString& className) override;
    // See Office::Kill.
    void EndOffice() noexcept;
    // Ends an office that has grown past its memory bound; the next call starts a new one.
    void BetweenDocuments() noexcept override;

private:
    std::shared_ptr<Session> m_session;
};

} // namespace dravenholt::uno
