#include "ModuleAutomation.h"

#include "platform/Failure.h"
#include "platform/automation/ThreadedObject.h"

namespace dravenholt {

ModuleAutomation::ModuleAutomation(QString modulePath, UnoOptions options,
                                   std::function<bool()> ending, EventPump* window)
    : m_module(modulePath)
    , m_options(std::move(options))
    , m_thread(
          m_options.callTimeoutMs, [this] { EndOffice(); }, std::move(ending), window)
{
}

ModuleAutomation::~ModuleAutomation()
{
    // Ends the office this program started while the module's code is still there, on the
    // thread that started it; the module itself stays loaded until the process ends.
    m_thread.RunToEnd([this] {
        m_made = nullptr;
        m_automation.reset();
    });
}

void ModuleAutomation::EndOffice() noexcept
{
    // Only once the module made its Automation; it is forgotten here before it goes.
    if (Automation* made = m_made.load())
        m_endOffice(made);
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
    m_endOffice = reinterpret_cast<UnoModuleEndOffice>(m_module.resolve(UnoModuleEndOfficeEntry));
    if (factory && m_endOffice)
        m_automation.reset(factory(m_options, m_loadError));
    else
        m_loadError = m_module.errorString();
    if (!m_automation && m_loadError.isEmpty())
        m_loadError = QStringLiteral("its automation module did not start");
    m_made = m_automation.get();
}

void ModuleAutomation::BetweenDocuments() noexcept
{
    try {
        m_thread.Run([this] {
            if (m_automation)
                m_automation->BetweenDocuments();
            return Variant();
        });
    } catch (...) {
        // An office that would not end when asked has been ended: the next call starts anew.
    }
}

ObjectRef ModuleAutomation::CreateObject(const QString& className)
{
    const Variant made = m_thread.Run([this, className] {
        if (!m_automation && m_loadError.isEmpty())
            Load();
        if (!m_automation)
            throw Failure(
                FailureCode::CannotCreateObject,
                QStringLiteral("The office suite cannot be reached: %1").arg(m_loadError));
        return Variant::FromObject(m_automation->CreateObject(className));
    });
    return ThreadedObject::Wrap(made, m_thread).ToObject();
}

} // namespace dravenholt
