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

void ModuleAutomation::Load()
{
    const auto version =
        reinterpret_cast<UnoModuleVersionFunction>(m_module.resolve(UnoModuleVersionEntry));
    if (!version) {
        m_loadError = m_module.isLoaded()
                          ? QStringLiteral("its automation module %1 is from another version of "
                                           "the program")
                                .arg(m_module.fileName())
                          : m_module.errorString();
        return;
    }
    if (version() != UnoModuleInterfaceVersion) {
        m_loadError = QStringLiteral("its automation module %1 is from another version of the "
                                     "program (interface %2, the program needs %3)")
                          .arg(m_module.fileName())
                          .arg(version())
                          .arg(UnoModuleInterfaceVersion);
        return;
    }
    const auto factory =
        reinterpret_cast<UnoModuleFactory>(m_module.resolve(UnoModuleFactoryEntry));
    if (factory)
        m_automation.reset(factory(m_options, m_loadError));
    else
        m_loadError = m_module.errorString();
    if (!m_automation && m_loadError.isEmpty())
        m_loadError = QStringLiteral("its automation module did not start");
}

ObjectRef ModuleAutomation::CreateObject(const QString& className)
{
    if (!m_automation && m_loadError.isEmpty())
        Load();
    if (!m_automation)
        throw Failure(FailureCode::CannotCreateObject,
                      QStringLiteral("The office suite cannot be reached: %1").arg(m_loadError));
    return m_automation->CreateObject(className);
}

} // namespace dravenholt
