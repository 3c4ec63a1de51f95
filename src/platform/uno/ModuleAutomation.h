#pragma once

#include "ModuleInterface.h"
#include "UnoOptions.h"
#include "platform/automation/Automation.h"

#include <QLibrary>

#include <memory>

namespace dravenholt {

// The office adapter lives in a module loaded on first use, so the program starts (and can say
// what is missing) on a machine without the office. A module that cannot load makes every
// CreateObject fail, as a missing automation server does.
class ModuleAutomation final : public Automation {
public:
    ModuleAutomation(QString modulePath, UnoOptions options);
    ~ModuleAutomation() override;

    ObjectRef CreateObject(const QString& className) override;

private:
    void Load();

    QLibrary m_module;
    UnoOptions m_options;
    std::unique_ptr<Automation> m_automation;
    QString m_loadError;
};

} // namespace dravenholt
