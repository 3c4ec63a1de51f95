#include "PrintRun.h"

#include "OfficeCalls.h"
#include "PrintedJobs.h"
#include "platform/ComboBox.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/ListView.h"
#include "platform/Printers.h"
#include "platform/ProgressBar.h"
#include "platform/Sleeper.h"
#include "platform/WindowCursor.h"
#include "shell/ApplicationTitle.h"
#include "shell/Tags.h"
#include "shell/Trap.h"

#include <cmath>
#include <optional>
#include <vector>

namespace dravenholt {

QString GetFileName(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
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

void PrintRun::StartPrinting()
{
    auto& s = m_services;
    Trap trap(s.report, Tags::PushButton2Click());

    bool running = false;
    trap.Run(100, [&] { running = m_isPrinting; });
    if (running)
        return;
    trap.Run(102, [&] { m_isPrinting = true; });

    // A failed test counts as "not empty": the run goes on.
    bool empty = false;
    trap.Run(104, [&] { empty = s.list.EntryCount() == 0; });
    if (empty) {
        trap.Run(156, [&] {
            s.dialogs.ShowMessage(QStringLiteral("No files added."), s.title.Text(),
                                  MessageButtons::Ok, MessageIcon::None);
        });
        trap.Run(158, [&] { m_isPrinting = false; });
        return;
    }

    std::optional<QString> previousDefault;
    trap.Run(106, [&] {
        m_defaultPrinter.RepairAfterEndedCopies();
        previousDefault = m_defaultPrinter.ReadDefault(s.report);
    });
    // The chosen printer becomes the print target of every file, and the default meanwhile.
    // When it cannot, nothing prints elsewhere and the default stays as it is.
    QString printer;
    QString cannotPrint = QStringLiteral("no printer is chosen");
    PrintedJobs jobs(s.printers);
    trap.Run(108, [&] {
        printer = s.printerList.Text();
        cannotPrint = CannotPrintOn(printer, jobs);
        if (cannotPrint.isEmpty())
            m_defaultPrinter.SwitchTo(previousDefault, printer);
    });

    qint32 count = 0;
    trap.Run(110, [&] { count = s.list.EntryCount(); });
    OfficeCalls writer(s.automation, s.report);
    std::vector<ObjectRef> printArgs(2);
    for (qint32 i = 1; i <= count; ++i) {
        // Each position starts with nothing: a file that fails to load cannot send the
        // previous file's document or frame to the printer.
        QString path;
        ObjectRef serviceManager, desktop, document, dispatchHelper, controller, frame;

        trap.Run(112, [&] { path = s.list.EntryText(i); });
        trap.Run(114, [&] {
            const qint32 now = s.list.EntryCount();
            if (now == 0)
                throw Failure(11, QStringLiteral("Division by zero"));
            s.bar.SetValue(std::floor(double(i) / double(now) * 100.0));
        });
        trap.Run(116,
                 [&] { s.bar.SetCaption(QStringLiteral("Processing: ") + GetFileName(path)); });
        trap.Run(118, [&] { s.events.ProcessPendingEvents(); });
        if (s.events.ProgramEnding()) {
            // The window was closed: stop here, but leave the user's default printer as it was.
            m_defaultPrinter.SwitchBack();
            m_isPrinting = false;
            return;
        }
        if (!cannotPrint.isEmpty()) {
            trap.Run(136, [&] { throw PrintedJobs::NotPrinted(path, cannotPrint); });
            continue;
        }
        trap.Run(120, [&] { serviceManager = writer.CreateServiceManager(); });
        trap.Run(122, [&] { desktop = OfficeCalls::CreateDesktop(serviceManager); });
        trap.Run(124, [&] { document = writer.LoadHidden(desktop, path); });
        trap.Run(126, [&] { dispatchHelper = OfficeCalls::CreateDispatchHelper(serviceManager); });
        trap.Run(128, [&] { controller = OfficeCalls::GetController(document); });
        trap.Run(130, [&] { frame = OfficeCalls::GetFrame(document); });
        trap.Run(132, [&] { printArgs[0] = writer.MakeCopies(); });
        trap.Run(134, [&] { printArgs[1] = writer.MakeCollate(); });
        bool requested = false;
        trap.Run(136, [&] {
            try {
                requested = writer.Print(dispatchHelper, document, frame, printArgs, printer);
            } catch (const Failure& failure) {
                if (failure.code() != FailureCode::PrinterError)
                    throw;
                throw PrintedJobs::NotPrinted(path, failure.description());
            }
        });
        trap.Run(138, [&] { s.sleeper.Sleep(FixedWaitMs); });
        trap.Run(140, [&] { OfficeCalls::Close(document); });
        trap.Run(142, [&] { document.reset(); });
        // The office's print request answers nothing; the print system tells whether the file
        // reached the printer. Reported as part of the request.
        if (requested)
            trap.Run(136, [&] { jobs.Confirm(path); });
    }

    trap.Run(146, [&] { m_defaultPrinter.SwitchBack(); });
    trap.Run(148, [&] { s.cursor.SetShape(CursorShape::Standard); });
    trap.Run(150, [&] { s.bar.SetValue(0); });
    trap.Run(152, [&] { s.bar.SetCaption(QStringLiteral("Progress Bar")); });
    trap.Run(154, [&] {
        s.dialogs.ShowMessage(QStringLiteral("Done."), s.title.Text(), MessageButtons::Ok,
                              MessageIcon::None);
    });
    trap.Run(158, [&] { m_isPrinting = false; });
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
