#include "PrintRun.h"

#include "OfficeCalls.h"
#include "PrintedJobs.h"
#include "platform/ComboBox.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/FileSystem.h"
#include "platform/ListView.h"
#include "platform/Printers.h"
#include "platform/ProgressBar.h"
#include "platform/RunRecords.h"
#include "platform/Sleeper.h"
#include "platform/WindowCursor.h"
#include "platform/automation/Automation.h"
#include "shell/ApplicationTitle.h"
#include "shell/PathText.h"
#include "shell/Tags.h"
#include "shell/Trap.h"

#include <QDateTime>

#include <cmath>
#include <optional>
#include <vector>

namespace dravenholt {

Failure PrintRun::CouldNotOpen(const QString& path, const QString& reason)
{
    QString text = QStringLiteral("The office could not open the file: ") + path;
    if (!reason.isEmpty())
        text += QStringLiteral(" (%1)").arg(reason);
    return Failure(FailureCode::AutomationError, text);
}

QString PrintRun::OfficeEndedReason()
{
    return QStringLiteral("the office ended unexpectedly");
}

Failure PrintRun::NotFinished(const QString& path, const QString& doing, const Failure& timeout)
{
    // "the office did not finish in N s and was ended" says what it did not finish.
    QString reason = timeout.description();
    reason.replace(QStringLiteral("did not finish"),
                   QStringLiteral("did not finish %1 it").arg(doing));
    return PrintedJobs::NotPrinted(path, reason);
}

PrintRun::PrintRun(PrintRunServices services)
    : m_services(services)
    , m_defaultPrinter(services.printers, services.journal)
{
}

void PrintRun::RepairDefaultPrinter()
{
    m_defaultPrinter.RepairAfterEndedCopies();
}

// Steps, as a report numbers them (the steps between them cannot fail):
//   106  the default printer read
//   108  the printer of the run chosen, and made the default meanwhile
//   112-140  each position (PrintFile)
void PrintRun::StartPrinting()
{
    auto& s = m_services;
    Trap trap(s.report, Tags::StartPrintingClick());
    if (m_isPrinting)
        return;
    m_isPrinting = true;
    if (s.list.EntryCount() == 0) {
        s.dialogs.ShowMessage(QStringLiteral("No files added."), s.title.Text(), MessageButtons::Ok,
                              MessageIcon::None);
        m_isPrinting = false;
        return;
    }

    std::optional<QString> previousDefault;
    trap.Run(106, [&] {
        m_defaultPrinter.RepairAfterEndedCopies();
        previousDefault = m_defaultPrinter.ReadDefault(s.report);
    });
    // The chosen printer becomes the print target of every file, and the default meanwhile.
    // With none chosen, the files go to the default printer, which stays as it is. When the
    // target cannot take them, nothing prints elsewhere and the default stays as it is.
    RunState run{trap,
                 OfficeCalls(s.automation, s.report),
                 PrintedJobs(s.printers, s.fileSystem.Form()),
                 QString(),
                 QStringLiteral("no printer is chosen"),
                 std::vector<ObjectRef>(2),
                 QStringList()};
    trap.Run(108, [&] {
        const QString chosen = s.printerList.Text();
        run.printer = chosen.isEmpty() ? CurrentDefaultPrinter() : chosen;
        run.cannotPrint = CannotPrintOn(run.printer, run.jobs);
        if (run.cannotPrint.isEmpty() && !chosen.isEmpty())
            m_defaultPrinter.SwitchTo(previousDefault, run.printer);
    });

    const qint32 count = s.list.EntryCount();
    for (qint32 i = 1; i <= count; ++i) {
        if (!PrintPosition(run, i)) {
            // The window was closed: stop here, but leave the user's default printer as it was.
            // The files not reached are in the record all the same.
            m_defaultPrinter.SwitchBack();
            for (qint32 left = i + 1; left <= count; ++left)
                RecordNotReached(run, left);
            KeepRecord(run);
            m_isPrinting = false;
            return;
        }
    }
    const QString notKept = KeepRecord(run);

    m_defaultPrinter.SwitchBack();
    s.cursor.SetShape(CursorShape::Standard);
    s.bar.SetValue(0);
    s.bar.SetCaption(QStringLiteral("Progress Bar"));
    // Said once, before the run's last word: the boxes of the run said everything else.
    if (!notKept.isEmpty())
        s.dialogs.ShowMessage(QStringLiteral("The record of this run was not kept: ") + notKept,
                              s.title.Text(), MessageButtons::Ok, MessageIcon::Warning);
    s.dialogs.ShowMessage(QStringLiteral("Done."), s.title.Text(), MessageButtons::Ok,
                          MessageIcon::None);
    m_isPrinting = false;
}

bool PrintRun::PrintPosition(RunState& run, qint32 i)
{
    run.trap.Forget();
    QString path;
    std::optional<PrintJob> job;
    const bool goOn = PrintFile(run, i, path, job);
    run.record << RecordLine(run, path, job, !goOn);
    return goOn;
}

void PrintRun::RecordNotReached(RunState& run, qint32 i)
{
    QString path;
    try {
        path = m_services.list.EntryText(i);
    } catch (const Failure&) {
        return; // the position is gone from the list since
    }
    run.trap.Forget();
    run.record << RecordLine(run, path, std::nullopt, true);
}

namespace {

// What the print system's job says of the file.
QString JobOutcome(const PrintJob& job)
{
    const QString why =
        job.stateMessage.isEmpty() ? QString() : QStringLiteral(": ") + job.stateMessage;
    switch (job.state) {
    case PrintJob::State::Completed:
        return QStringLiteral("printed");
    case PrintJob::State::Processing:
        return QStringLiteral("printing");
    case PrintJob::State::Held:
        return QStringLiteral("waiting (held%1)").arg(why);
    case PrintJob::State::Stopped:
        return QStringLiteral("waiting (stopped%1)").arg(why);
    case PrintJob::State::Pending:
        if (!job.printerStopped)
            return QStringLiteral("queued");
        return QStringLiteral("waiting (paused: %1)")
            .arg(job.printerMessage.isEmpty() ? QStringLiteral("the printer is paused")
                                              : job.printerMessage);
    case PrintJob::State::Cancelled:
    case PrintJob::State::Aborted:
        break;
    }
    return QStringLiteral("not printed");
}

} // namespace

QString PrintRun::RecordLine(const RunState& run, const QString& path,
                             const std::optional<PrintJob>& job, bool stopped) const
{
    QString outcome;
    if (job)
        outcome = JobOutcome(*job);
    if (const auto& reported = run.trap.LastReported()) {
        const QString report =
            QStringLiteral("%1 (line %2)")
                .arg(reported->second.description().section(QLatin1Char('\r'), 0, 0))
                .arg(reported->first);
        outcome = outcome.isEmpty() ? report : outcome + QStringLiteral("; ") + report;
    }
    if (outcome.isEmpty())
        outcome = stopped ? QStringLiteral("not printed: the run was stopped")
                          : QStringLiteral("not printed");
    // When the file failed, not when its box was answered.
    const QDateTime when =
        run.trap.LastReported() ? run.trap.LastReportedAt() : QDateTime::currentDateTime();
    const QString jobId = job ? QStringLiteral("job %1").arg(job->id) : QStringLiteral("-");
    QStringList columns{when.toString(Qt::ISODate), path, run.printer, outcome, jobId};
    const PathForm form = m_services.fileSystem.Form();
    for (QString& column : columns)
        column = RecordText(column, form);
    return columns.join(QLatin1Char('\t'));
}

QString PrintRun::RecordText(const QString& text, PathForm form)
{
    const bool backslashSeparates = form.separator == QLatin1Char('\\');
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (backslashSeparates) {
            const bool breaking = c == u'\n' || c == u'\r' || c == u'\t';
            escaped += breaking ? QChar(u' ') : c;
            continue;
        }
        switch (c.unicode()) {
        case u'\\':
            escaped += QStringLiteral("\\\\");
            break;
        case u'\n':
            escaped += QStringLiteral("\\n");
            break;
        case u'\r':
            escaped += QStringLiteral("\\r");
            break;
        case u'\t':
            escaped += QStringLiteral("\\t");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

QString PrintRun::KeepRecord(const RunState& run) noexcept
{
    if (run.record.isEmpty())
        return {};
    try {
        m_services.records.Keep(QStringList{QStringLiteral("# time\tfile\tprinter\toutcome\tjob")} +
                                run.record);
    } catch (const Failure& failure) {
        return failure.description();
    } catch (...) {
        return QStringLiteral("it could not be written");
    }
    return {};
}

// Steps, as a report numbers them (the steps between them cannot fail):
//   112  the file's path          114  the bar's share (none of an emptied list)
//   120  the office               122  its desktop          124  the file loaded hidden
//   126  the dispatch helper      128, 130  controller and frame
//   132, 134  one copy, collated  136  printed, and confirmed by the print system
//   140  closed
bool PrintRun::PrintFile(RunState& run, qint32 i, QString& path, std::optional<PrintJob>& job)
{
    auto& s = m_services;
    Trap& trap = run.trap;
    // Each position starts with nothing: a file that fails to load cannot send the previous
    // file's document or frame to the printer.
    ObjectRef serviceManager, desktop, document, dispatchHelper, controller, frame;

    const bool pathRead = trap.Run(112, [&] { path = s.list.EntryText(i); });
    // The list emptied meanwhile: the share of the run done is a division by zero.
    const qint32 now = s.list.EntryCount();
    if (now == 0)
        trap.Report(114, Failure(FailureCode::DivisionByZero, QStringLiteral("Division by zero")));
    else
        s.bar.SetValue(std::floor(double(i) / double(now) * 100.0));
    s.bar.SetCaption(QStringLiteral("Processing: ") + FileNameOf(path, s.fileSystem.Form()));
    s.events.ProcessPendingEvents();
    if (s.events.ProgramEnding())
        return false;
    // A position without a file (the list was emptied meanwhile) prints nothing: there is
    // nothing to name to the office.
    if (!pathRead)
        return true;
    if (!run.cannotPrint.isEmpty()) {
        trap.Report(136, PrintedJobs::NotPrinted(path, run.cannotPrint));
        return true;
    }
    OfficeCalls& office = run.office;
    // No document of the run is open here: an office grown too large is renewed unseen.
    s.automation.BetweenDocuments();
    // Once the window is closed the run stops: a call the office was ended in for that reason
    // is no failure of the file, and no further step runs. An office that went away on its own
    // (the system ended it, it crashed) fails every later call of the file: the file is named
    // once, below, and no further step runs. Otherwise a step's failure is reported as what it
    // means for the file.
    const auto ending = [&] { return s.events.ProgramEnding(); };
    std::optional<qint32> officeGoneAt; // the step that found the office gone
    const auto explainedStep = [&](qint32 number, const auto& body, const auto& meaning) {
        if (ending() || officeGoneAt)
            return;
        std::optional<Failure> failed;
        trap.Run(number, [&] {
            try {
                body();
            } catch (const Failure& failure) {
                if (failure.code() == FailureCode::OfficeEnded)
                    officeGoneAt = number;
                else if (failure.code() != FailureCode::OfficeTimedOut || !ending())
                    failed = meaning(failure);
            }
        });
        if (failed)
            trap.Report(number, *failed);
    };
    const auto step = [&](qint32 number, const auto& body) {
        explainedStep(number, body, [](const Failure& failure) { return failure; });
    };
    // Gone before the print request: the file cannot have printed.
    const auto goneBeforePrinting = [&] {
        trap.Report(*officeGoneAt, PrintedJobs::NotPrinted(path, OfficeEndedReason()));
        return !ending();
    };
    step(120, [&] { serviceManager = office.CreateServiceManager(); });
    step(122, [&] { desktop = OfficeCalls::CreateDesktop(serviceManager); });
    // A file the office cannot open is named once, here, with the office's reason where it gives
    // one; nothing else is done with it.
    bool loadReturned = false;
    explainedStep(
        124,
        [&] {
            document = office.LoadHidden(desktop, path);
            loadReturned = true;
        },
        [&](const Failure& failure) {
            return failure.code() == FailureCode::OfficeTimedOut
                       ? NotFinished(path, QStringLiteral("loading"), failure)
                       : CouldNotOpen(path, failure.description());
        });
    if (officeGoneAt)
        return goneBeforePrinting();
    if (loadReturned && !document)
        trap.Report(124, CouldNotOpen(path, QString()));
    if (!document)
        return !ending();
    step(126, [&] { dispatchHelper = OfficeCalls::CreateDispatchHelper(serviceManager); });
    step(128, [&] { controller = OfficeCalls::GetController(document); });
    step(130, [&] { frame = OfficeCalls::GetFrame(document); });
    step(132, [&] { run.printArgs[0] = office.MakeCopies(); });
    step(134, [&] { run.printArgs[1] = office.MakeCollate(); });
    if (officeGoneAt)
        return goneBeforePrinting();
    bool requested = false;
    bool officeGivenUp = false;
    explainedStep(
        136,
        [&] {
            try {
                requested =
                    office.Print(dispatchHelper, document, frame, run.printArgs, run.printer);
            } catch (const Failure& failure) {
                officeGivenUp = failure.code() == FailureCode::OfficeTimedOut;
                throw;
            }
        },
        [&](const Failure& failure) {
            if (failure.code() == FailureCode::OfficeTimedOut)
                return NotFinished(path, QStringLiteral("printing"), failure);
            if (failure.code() == FailureCode::PrinterError)
                return PrintedJobs::NotPrinted(path, failure.description());
            return failure;
        });
    // The office was ended with the document in it: there is nothing left to close.
    if (officeGivenUp || ending())
        return !ending();
    if (!officeGoneAt)
        s.sleeper.Sleep(FixedWaitMs);
    step(140, [&] { OfficeCalls::Close(document); });
    document.reset();
    // The office's print request answers nothing; the print system tells whether the file
    // reached the printer. Reported as part of the request. An office gone during or after the
    // request may have handed the job over: only a job the print system has counts, and
    // where it is missing or unknown the office's end is the reason. Gone after a request that
    // never went out, the file has had its report already.
    if (requested || officeGoneAt == 136)
        trap.Run(136, [&] {
            job = run.jobs.Confirm(path, officeGoneAt ? OfficeEndedReason() : QString());
        });
    return !ending();
}

QString PrintRun::CurrentDefaultPrinter() const
{
    try {
        return m_services.printers.DefaultPrinter();
    } catch (const Failure&) {
        return {}; // unknown counts as none: nothing is printed on a guess
    }
}

QString PrintRun::CannotPrintOn(const QString& printer, PrintedJobs& jobs) const
{
    if (printer.isEmpty())
        return QStringLiteral("no printer is chosen");
    try {
        if (!m_services.printers.InstalledPrinters().contains(printer))
            return QStringLiteral("there is no printer named %1").arg(printer);
        jobs.Begin(printer);
    } catch (const Failure& failure) {
        return failure.description();
    }
    return {};
}

} // namespace dravenholt
