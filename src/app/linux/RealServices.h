#pragma once

#include "platform/Latin1CodePage.h"
#include "platform/cups/CupsPrinters.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/QuitOnTermination.h"
#include "platform/qt/QtDesktop.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtEventPump.h"
#include "platform/qt/QtPointerPosition.h"
#include "platform/qt/QtSettingsStore.h"
#include "platform/qt/QtSleeper.h"
#include "platform/state/CopySlot.h"
#include "platform/state/ScratchFolder.h"
#include "platform/state/StateFileJournal.h"
#include "platform/state/StateFolderRunRecords.h"
#include "platform/uno/ModuleAutomation.h"
#include "window/MainWindow.h"

#include <optional>

namespace dravenholt {

// Every real adapter the program runs with, for the window in the given program folder. Each
// running copy of the program holds a slot of its own, and with it its own office and its own
// record of the default printer it switched.
class RealServices final {
public:
    explicit RealServices(const QString& programFolder);

    // The services for the window; dialogs may be replaced, as a tool that answers them does.
    MainWindowServices ForWindow(Dialogs* dialogs = nullptr);

    CupsPrinters& Printers() { return m_printers; }
    // The program is ending: open boxes and choosers close as if cancelled.
    void EndDialogs();

private:
    QString m_programFolder;
    QtSettingsStore m_settings;
    QtDialogs m_dialogs;
    PosixFileSystem m_fileSystem;
    Latin1CodePage m_codePage;
    QtDesktop m_desktop;
    QtEventPump m_events;
    QtSleeper m_sleeper;
    CupsPrinters m_printers;
    QtPointerPosition m_pointer;
    CopySlot m_slot;
    StateFileJournal m_journal;
    StateFolderRunRecords m_records;
    // The office's profile when no slot is held: it goes with the program, instead of a new
    // one left in the cache folder at every start.
    std::optional<ScratchFolder> m_scratchProfile;
    ModuleAutomation m_automation;

    UnoOptions OfficeOptions();
};

} // namespace dravenholt
