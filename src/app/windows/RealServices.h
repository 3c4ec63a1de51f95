#pragma once

#include "app/SharedServices.h"
#include "platform/com/ComOfficeAutomation.h"
#include "platform/win32/AnsiCodePage.h"
#include "platform/win32/CommonDialogs.h"
#include "platform/win32/WindowsFileSystem.h"
#include "platform/winspool/WinspoolPrinters.h"

namespace dravenholt {

// Every real adapter the program runs with on Windows, for the window in the given program
// folder: the shared ones, with the settings in the registry, and Windows' own choosers, Win32
// for files, winspool for printers, the office over OLE Automation. Each running copy holds a
// slot of its own and with it its own record of the default printer it switched.
class RealServices final {
public:
    explicit RealServices(const QString& programFolder);

    // The services for the window; dialogs may be replaced, as a tool that answers them does.
    MainWindowServices ForWindow(Dialogs* dialogs = nullptr);

    WinspoolPrinters& Printers() { return m_printers; }
    // The program is ending: open boxes and choosers close as if cancelled.
    void EndDialogs();

private:
    SharedServices m_shared;
    // Windows' own choosers; boxes and the prompt are Qt's.
    CommonDialogs m_choosers;
    WindowsFileSystem m_fileSystem;
    AnsiCodePage m_codePage;
    WinspoolPrinters m_printers;
    ComOfficeAutomation m_automation;
};

} // namespace dravenholt
