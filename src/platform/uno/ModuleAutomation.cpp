#include "ModuleAutomation.h"

#include "platform/Failure.h"

namespace dravenholt {

ModuleAutomation::ModuleAutomation(QString modulePath, UnoOptions options)
    : m_module(modulePath)
    , m_options(std::move(options))
{
}

ModuleAutomation::~ModuleAutomation()
{
    // Ends the office this program started while the module's code is still there; the module
    // itself stays loaded until the process ends.
    m_automation.reset();
}

ObjectRef ModuleAutomation::CreateObject(const QString& className)
{
    if (!m_automation && m_loadError.isEmpty()) {
        const auto factory = reinterpret_cast<Factory>(m_module.resolve(EntryPoint));
        if (factory)
            m_automation.reset(factory(m_options, m_loadError));
        else
            m_loadError = m_module.errorString();
        if (!m_automation && m_loadError.isEmpty())
            m_loadError = QStringLiteral("its automation module did not start");
    }
    if (!m_automation)
        throw Failure(FailureCode::CannotCreateObject,
                      QStringLiteral("The office suite cannot be reached: %1").arg(m_loadError));
    return m_automation->CreateObject(className);
}

} // namespace dravenholt
