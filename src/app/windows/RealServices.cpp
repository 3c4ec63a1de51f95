#include "RealServices.h"

#include "shell/Settings.h"

#include <QDir>

namespace dravenholt {

RealServices::RealServices(const QString& programFolder)
    : m_programFolder(QDir::toNativeSeparators(programFolder)) // shown in the list
    , m_settings(Settings::ApplicationName(), Settings::SectionName())
    , m_dialogs(&m_events)
    , m_choosers(m_dialogs, &m_events)
    , m_slot(StateFileJournal::StateFolder())
    , m_journal(m_slot)
    , m_records(m_slot.Folder() + QStringLiteral("/runs"))
    // A call into the office still waiting when the window closes ends the wait, so the program
    // ends whatever the office does.
    , m_automation(
          ComOfficeAutomation::DefaultCallTimeoutMs, [this] { return m_events.ProgramEnding(); },
          &m_events)
{
}

void RealServices::EndDialogs()
{
    m_choosers.EndAll();
    m_dialogs.EndAll();
}

MainWindowServices RealServices::ForWindow(Dialogs* dialogs)
{
    return {m_settings,     dialogs ? *dialogs : m_choosers,
            m_fileSystem,   m_codePage,
            m_desktop,      m_events,
            m_automation,   m_printers,
            m_journal,      m_records,
            m_sleeper,      m_pointer,
            m_programFolder};
}

} // namespace dravenholt
