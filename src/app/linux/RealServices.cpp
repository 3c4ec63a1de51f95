#include "RealServices.h"

#include "shell/Settings.h"

namespace dravenholt {

RealServices::RealServices(const QString& programFolder)
    : m_shared(QtSettingsStore::ConfigFile(Settings::ApplicationName()), programFolder)
    // A call into the office still waiting when the window closes (or the program is told to
    // end) ends the office, so the program ends within seconds whatever the office does.
    , m_automation(
          programFolder + QStringLiteral("/dravenholt-uno.so"), OfficeOptions(),
          [this] { return m_shared.events.ProgramEnding(); }, &m_shared.events)
{
}

UnoOptions RealServices::OfficeOptions()
{
    UnoOptions options = DefaultUnoOptions(m_shared.slot.Key());
    // Profiles of copies that held no slot and were killed are repaired away, as their slots'
    // records are.
    const QString scratchPrefix = QStringLiteral("dravenholt-office-");
    ScratchFolder::RemoveLeftovers(scratchPrefix);
    if (m_shared.slot.Number() == 0) {
        m_scratchProfile.emplace(scratchPrefix);
        if (m_scratchProfile->IsValid())
            options.profileFolder = m_scratchProfile->Path();
    }
    return options;
}

void RealServices::EndDialogs()
{
    m_shared.dialogs.EndAll();
}

MainWindowServices RealServices::ForWindow(Dialogs* dialogs)
{
    return m_shared.ForWindow(dialogs ? *dialogs : m_shared.dialogs, m_fileSystem, m_codePage,
                              m_automation, m_printers);
}

} // namespace dravenholt
