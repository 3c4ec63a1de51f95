#pragma once

#include "DefaultPrinterSwitcher.h"
#include "OfficeCalls.h"
#include "PrintedJobs.h"
#include "platform/Failure.h"
#include "platform/automation/AutomationObject.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace dravenholt {

class ApplicationTitle;
class Automation;
class ComboBox;
class DefaultPrinterJournal;
class Dialogs;
class ErrorReport;
class EventPump;
class ListView;
class FileSystem;
class Printers;
class ProgressBar;
class RunRecords;
class Sleeper;
class Trap;
class WindowCursor;

struct PrintRunServices {
    ListView& list;
    ProgressBar& bar;
    const ComboBox& printerList;
    WindowCursor& cursor;
    Printers& printers;
    const FileSystem& fileSystem;
    DefaultPrinterJournal& journal;
    RunRecords& records;
    Automation& automation;
    ErrorReport& report;
    Dialogs& dialogs;
    const ApplicationTitle& title;
    EventPump& events;
    Sleeper& sleeper;
};

// "Start Printing": every file of the job list, in order, on the chosen printer, which is also the
// user's default for the length of the run. Each file either reaches that printer, confirmed by
// the print system, or is reported.
class PrintRun final {
public:
    // The pause between the print request and closing the document.
    static constexpr int FixedWaitMs = 5000;

    explicit PrintRun(PrintRunServices services);

    void StartPrinting();
    // Puts back the default printer that runs of killed copies left switched. Silent; at
    // start-up, before anything else asks for printers.
    void RepairDefaultPrinter();
    bool IsPrinting() const { return m_isPrinting; }

    // The failure for a file the office gave no document for; reason may be empty.
    static Failure CouldNotOpen(const QString& path, const QString& reason);
    // The failure for a file whose step (doing: "loading", "printing") the office did not
    // finish in time.
    static Failure NotFinished(const QString& path, const QString& doing, const Failure& timeout);
    // A column of the run's record, so that an entry is one line of five columns whatever its
    // names: backslash, line feed, carriage return and tab escaped as \\, \n, \r and \t. Where
    // the backslash separates paths (form), paths are written as they are, and the three
    // characters no such path can hold each become a space.
    static QString RecordText(const QString& text, PathForm form);
    // Why a file the office went away under was not printed.
    static QString OfficeEndedReason();

private:
    // What every position of one run shares.
    struct RunState {
        Trap& trap;
        OfficeCalls office;
        PrintedJobs jobs;
        QString printer;     // the print target of every file
        QString cannotPrint; // why nothing can print on it; empty when it can
        std::vector<ObjectRef> printArgs;
        QStringList record; // a line per position reached, for the run's record
    };

    // The printer that prints where no printer is chosen; empty when there is none.
    QString CurrentDefaultPrinter() const;
    // Why nothing can be printed on the chosen printer, or empty when it can.
    QString CannotPrintOn(const QString& printer, PrintedJobs& jobs) const;
    // One position of the list: names the file on the bar, then loads, prints, waits for and
    // closes it, and notes what became of it. False when the window was closed meanwhile.
    bool PrintPosition(RunState& run, qint32 i);
    // The same, but for the note; path is the position's file, job the print system's job for
    // it when there is one.
    bool PrintFile(RunState& run, qint32 i, QString& path, std::optional<PrintJob>& job);
    // The record's line for a position.
    QString RecordLine(const RunState& run, const QString& path, const std::optional<PrintJob>& job,
                       bool stopped) const;
    // The record's line for a position the run did not reach (it was stopped).
    void RecordNotReached(RunState& run, qint32 i);
    // Keeps the run's record: why it could not be kept, or empty. Never a reason to stop.
    QString KeepRecord(const RunState& run) noexcept;

    PrintRunServices m_services;
    DefaultPrinterSwitcher m_defaultPrinter;
    bool m_isPrinting = false;
};

} // namespace dravenholt
