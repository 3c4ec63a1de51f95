#include "RealServices.h"

#include "shell/Settings.h"

namespace dravenholt {

RealServices::RealServices(const QString& programFolder)
    : m_programFolder(programFolder)
    , m_settings(Settings::ApplicationName(), Settings::SectionName())
    , m_dialogs(&m_events)
    , m_slot(StateFileJournal::StateFolder())
    , m_journal(m_slot)
    , m_records(m_slot.Folder() + QStringLiteral("/runs"))
    // A call into the office still waiting when the window closes (or the program is told to
    // end) ends the office, so the program ends within seconds whatever the office does.
    , m_automation(
          programFolder + QStringLiteral("/dravenholt-uno.so"), OfficeOptions(),
          [this] { return m_events.ProgramEnding(); }, &m_events)
{
}

UnoOptions RealServices::OfficeOptions()
{
    UnoOptions options = DefaultUnoOptions(m_slot.Key());
    // Profiles of copies that held no slot and were killed are repaired away, as their slots'
    // records are.
    const QString scratchPrefix = QStringLiteral("dravenholt-office-");
    ScratchFolder::RemoveLeftovers(scratchPrefix);
    if (m_slot.Number() == 0) {
        m_scratchProfile.emplace(scratchPrefix);
        if (m_scratchProfile->IsValid())
            options.profileFolder = m_scratchProfile->Path();
    }
    return options;
}

void RealServices::EndDialogs()
{
    m_dialogs.EndAll();
}

MainWindowServices RealServices::ForWindow(Dialogs* dialogs)
{
    return {m_settings,     dialogs ? *dialogs : m_dialogs,
            m_fileSystem,   m_codePage,
            m_desktop,      m_events,
            m_automation,   m_printers,
            m_journal,      m_records,
            m_sleeper,      m_pointer,
            m_programFolder};
}

} // namespace dravenholt
