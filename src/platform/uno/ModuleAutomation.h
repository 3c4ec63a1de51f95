#pragma once

#include "ModuleInterface.h"
#include "UnoOptions.h"
#include "platform/automation/Automation.h"
#include "platform/automation/OfficeThread.h"

#include <QLibrary>

#include <atomic>
#include <functional>
#include <memory>

namespace dravenholt {

// The office adapter lives in a module loaded on first use, so the program starts (and can say
// what is missing) on a machine without the office. A module that cannot load makes every
// CreateObject fail, as a missing automation server does.
//
// Every call into the module runs on a thread of its own within the deadline of the options;
// a call past it, or still waiting when ending() turns true, ends the office and fails with
// FailureCode::OfficeTimedOut, and the next call starts a new office. Meanwhile window, when
// given, serves the program's window (OfficeThread).
class ModuleAutomation final : public Automation {
public:
    ModuleAutomation(
        QString modulePath, UnoOptions options, std::function<bool()> ending = [] { return false; },
        EventPump* window = nullptr);
    ~ModuleAutomation() override;

    ObjectRef CreateObject(const QString& className) override;
    void BetweenDocuments() noexcept override;

private:
    void Load();
    void EndOffice() noexcept;

    QLibrary m_module;
    UnoOptions m_options;
    std::unique_ptr<Automation> m_automation; // made, used and ended on the office thread
    std::atomic<Automation*> m_made{nullptr}; // the same, for ending its office from here
    UnoModuleEndOffice m_endOffice = nullptr;
    QString m_loadError;
    OfficeThread m_thread;
};

} // namespace dravenholt
