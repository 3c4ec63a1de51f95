#include "RealServices.h"

#include "shell/Settings.h"

namespace dravenholt {

namespace {

UnoOptions OfficeFollowingCups(CupsPrinters& printers)
{
    UnoOptions office = DefaultUnoOptions();
    office.systemDefaultPrinter = [&printers] {
        try {
            return printers.DefaultPrinter();
        } catch (...) {
            return QString();
        }
    };
    return office;
}

} // namespace

RealServices::RealServices(const QString& programFolder)
    : m_programFolder(programFolder)
    , m_settings(Settings::ApplicationName(), Settings::SectionName())
    , m_automation(programFolder + QStringLiteral("/dravenholt-uno.so"),
                   OfficeFollowingCups(m_printers))
{
}

Form1Services RealServices::ForWindow(Dialogs* dialogs)
{
    return {m_settings,   dialogs ? *dialogs : m_dialogs,
            m_fileSystem, m_desktop,
            m_events,     m_automation,
            m_printers,   m_sleeper,
            m_pointer,    m_programFolder};
}

} // namespace dravenholt
