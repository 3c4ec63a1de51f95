#include "RealServices.h"

#include "platform/automation/OfficeDeadline.h"
#include "shell/Settings.h"

#include <QDir>

namespace dravenholt {

RealServices::RealServices(const QString& programFolder)
    : m_shared(QtSettingsStore::RegistryKey(Settings::ApplicationName()),
               QDir::toNativeSeparators(programFolder)) // shown in the list
    , m_choosers(m_shared.dialogs, &m_shared.events)
    // A call into the office still waiting when the window closes ends the wait, so the program
    // ends whatever the office does.
    , m_automation(
          OfficeCallDeadlineMs, [this] { return m_shared.events.ProgramEnding(); },
          &m_shared.events)
{
}

void RealServices::EndDialogs()
{
    m_choosers.EndAll();
    m_shared.dialogs.EndAll();
}

MainWindowServices RealServices::ForWindow(Dialogs* dialogs)
{
    return m_shared.ForWindow(dialogs ? *dialogs : m_choosers, m_fileSystem, m_codePage,
                              m_automation, m_printers);
}

} // namespace dravenholt
