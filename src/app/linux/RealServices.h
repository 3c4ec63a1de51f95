#pragma once

#include "app/SharedServices.h"
#include "platform/Latin1CodePage.h"
#include "platform/cups/CupsPrinters.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/state/ScratchFolder.h"
#include "platform/uno/ModuleAutomation.h"

#include <optional>

namespace dravenholt {

// Every real adapter the program runs with on Linux, for the window in the given program folder:
// the shared ones, with the settings in an INI file of the user's config folder, and POSIX for
// files, CUPS for printers, the office over UNO. Each running copy of the program holds a slot
// of its own, and with it its own office and its own record of the default printer it switched.
class RealServices final {
public:
    explicit RealServices(const QString& programFolder);

    // The services for the window; dialogs may be replaced, as a tool that answers them does.
    MainWindowServices ForWindow(Dialogs* dialogs = nullptr);

    CupsPrinters& Printers() { return m_printers; }
    // The program is ending: open boxes and choosers close as if cancelled.
    void EndDialogs();

private:
    SharedServices m_shared;
    PosixFileSystem m_fileSystem;
    Latin1CodePage m_codePage;
    CupsPrinters m_printers;
    // The office's profile when no slot is held: it goes with the program, instead of a new
    // one left in the cache folder at every start.
    std::optional<ScratchFolder> m_scratchProfile;
    ModuleAutomation m_automation;

    UnoOptions OfficeOptions();
};

} // namespace dravenholt
