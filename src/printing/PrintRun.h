#pragma once

#include <QString>

namespace dravenholt {

class ApplicationTitle;
class Automation;
class ComboBox;
class Dialogs;
class ErrorReport;
class EventPump;
class ListView;
class Printers;
class ProgressBar;
class Sleeper;
class WindowCursor;

struct PrintRunServices {
    ListView& list;
    ProgressBar& bar;
    const ComboBox& printerList;
    WindowCursor& cursor;
    Printers& printers;
    Automation& automation;
    ErrorReport& report;
    Dialogs& dialogs;
    const ApplicationTitle& title;
    EventPump& events;
    Sleeper& sleeper;
};

// The part of a path after its last separator; all of it when there is none.
QString GetFileName(const QString& path);

// "Start Printing": every file of the job list, in order, on the chosen printer, which is the
// user's default for the length of the run.
class PrintRun final {
public:
    // The pause between the print request and closing the document.
    static constexpr int FixedWaitMs = 5000;

    explicit PrintRun(PrintRunServices services);

    void PushButton2_Click();
    bool IsPrinting() const { return m_isPrinting; }

private:
    PrintRunServices m_services;
    bool m_isPrinting = false;
};

} // namespace dravenholt
