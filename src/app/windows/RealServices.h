#pragma once

#include "platform/com/ComOfficeAutomation.h"
#include "platform/qt/QtDesktop.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtEventPump.h"
#include "platform/qt/QtPointerPosition.h"
#include "platform/qt/QtSettingsStore.h"
#include "platform/qt/QtSleeper.h"
#include "platform/state/CopySlot.h"
#include "platform/state/StateFileJournal.h"
#include "platform/state/StateFolderRunRecords.h"
#include "platform/win32/AnsiCodePage.h"
#include "platform/win32/CommonDialogs.h"
#include "platform/win32/QuitOnTermination.h"
#include "platform/win32/WindowsFileSystem.h"
#include "platform/winspool/WinspoolPrinters.h"
#include "window/MainWindow.h"

namespace dravenholt {

// Every real adapter the program runs with on Windows, for the window in the given program
// folder: the registry for settings, Win32 for files, winspool for printers, the office over
// OLE Automation. Each running copy holds a slot of its own and with it its own record of the
// default printer it switched.
class RealServices final {
public:
    explicit RealServices(const QString& programFolder);

    // The services for the window; dialogs may be replaced, as a tool that answers them does.
    MainWindowServices ForWindow(Dialogs* dialogs = nullptr);

    WinspoolPrinters& Printers() { return m_printers; }
    // The program is ending: open boxes and choosers close as if cancelled.
    void EndDialogs();

private:
    QString m_programFolder;
    QtSettingsStore m_settings;
    QtDialogs m_dialogs;
    // Windows' own choosers; boxes and the prompt are Qt's.
    CommonDialogs m_choosers;
    WindowsFileSystem m_fileSystem;
    AnsiCodePage m_codePage;
    QtDesktop m_desktop;
    QtEventPump m_events;
    QtSleeper m_sleeper;
    WinspoolPrinters m_printers;
    QtPointerPosition m_pointer;
    CopySlot m_slot;
    StateFileJournal m_journal;
    StateFolderRunRecords m_records;
    ComOfficeAutomation m_automation;
};

} // namespace dravenholt
