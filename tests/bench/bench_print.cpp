// Prints the same 20 spreadsheets to one queue of a private cupsd in one run, three times each
// way, alternating: through the program's print run (with the fixed wait left out) and through
// "soffice --headless --pt". Prints the best cost per file of each and their ratio. Not a test:
// it judges nothing.
// Run: build/tests/bench/bench_print [--breakdown]
//      build/tests/bench/bench_print --long N [--bound MB]: N files in one run, with the office's
//      resident memory after each file (first, last, most) and every file confirmed; --bound
//      sets the office's memory bound (0: never renewed).
#include "fakes/FakeComboBox.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeEventPump.h"
#include "fakes/FakeFileSystem.h"
#include "fakes/FakeJournal.h"
#include "fakes/FakeListView.h"
#include "fakes/FakeProgressBar.h"
#include "fakes/FakeRunRecords.h"
#include "fakes/FakeSleeper.h"
#include "fakes/FakeWindowCursor.h"
#include "helpers/CupsHarness.h"
#include "helpers/OfficeProcesses.h"
#include "helpers/Spreadsheets.h"
#include "platform/Failure.h"
#include "platform/cups/CupsPrinters.h"
#include "platform/uno/ModuleAutomation.h"
#include "printing/OfficeCalls.h"
#include "printing/PrintRun.h"
#include "printing/PrintedJobs.h"
#include "shell/ApplicationTitle.h"
#include "shell/ErrorReport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cstdio>

#include <unistd.h>

using namespace dravenholt;
using namespace dravenholt::testing;

namespace {

constexpr int Files = 20;

// The resident memory of the office on the pipe, in MB; 0 when there is none.
qint64 OfficeMemoryMb(const QString& pipe, pid_t* pid)
{
    const QList<pid_t> offices = OfficeProcessesOnPipe(pipe);
    if (offices.isEmpty())
        return 0;
    *pid = offices.first();
    QFile status(QStringLiteral("/proc/%1/status").arg(offices.first()));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024;
    }
    return 0;
}

int Fail(const QString& why)
{
    std::fprintf(stderr, "bench_print: %s\n", qPrintable(why));
    return 1;
}

// Runs soffice --pt on the files with its own profile; true when it ended well.
bool PeerPrint(const QString& profile, const QString& queue, const QStringList& files)
{
    QProcess office;
    office.setProcessChannelMode(QProcess::ForwardedChannels);
    QStringList arguments{QStringLiteral("--headless"),
                          QStringLiteral("--norestore"),
                          QStringLiteral("--nolockcheck"),
                          QStringLiteral("-env:UserInstallation=") +
                              QUrl::fromLocalFile(profile).toString(),
                          QStringLiteral("--pt"),
                          queue};
    office.start(DefaultUnoOptions().officeProgram, arguments + files);
    return office.waitForFinished(600000) && office.exitCode() == 0;
}

} // namespace

// The print run on fakes of everything but the office and CUPS, printing on "Bench" without
// the fixed wait.
struct BenchRun {
    BenchRun(CupsPrinters& printers, Automation& automation)
        : run({list, bar, combo, cursor, printers, fileSystem, journal, records, automation, report,
               dialogs, title, events, noWait})
    {
        combo.items = printers.InstalledPrinters();
        combo.selected = int(combo.items.indexOf(QStringLiteral("Bench")));
    }

    FakeListView list;
    FakeProgressBar bar;
    FakeComboBox combo;
    FakeWindowCursor cursor;
    FakeDialogs dialogs;
    ApplicationTitle title;
    ErrorReport report{dialogs, title};
    FakeEventPump events;
    FakeSleeper noWait;
    FakeFileSystem fileSystem;
    FakeJournal journal;
    FakeRunRecords records;
    PrintRun run;
};

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    CupsHarness cups;
    if (const QString started = cups.Start(); !started.isEmpty())
        return Fail(started);
    cups.AddQueue(QStringLiteral("Bench"));
    cups.AddQueue(QStringLiteral("Warmup"));
    cups.SetDefault(QStringLiteral("Bench"));

    QTemporaryDir dir;
    CupsPrinters printers;
    UnoOptions options = DefaultUnoOptions();
    options.profileFolder = dir.filePath(QStringLiteral("profile"));
    options.pipeName = QStringLiteral("dravenholt-bench-%1").arg(::getpid());
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype longAt = arguments.indexOf(QStringLiteral("--long"));
    const int longRun = longAt > 0 ? arguments.value(longAt + 1).toInt() : 0;
    if (const qsizetype boundAt = arguments.indexOf(QStringLiteral("--bound")); boundAt > 0)
        options.officeMemoryBoundMb = arguments.value(boundAt + 1).toInt();
    ModuleAutomation automation(QCoreApplication::applicationDirPath() +
                                    QStringLiteral("/../../program/dravenholt-uno.so"),
                                options);

    QStringList files;
    try {
        for (int i = 1; i <= Files; ++i) {
            const QString path = dir.filePath(QStringLiteral("sheet %1.ods").arg(i));
            MakeSpreadsheet(automation, path, QStringLiteral("BENCH-%1").arg(i));
            files << path;
        }
    } catch (const Failure& failure) {
        return Fail(failure.description());
    }

    // --breakdown: where the time of one file goes, step by step, instead of the comparison.
    if (QCoreApplication::arguments().contains(QStringLiteral("--breakdown"))) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < 100; ++i)
            printers.DefaultPrinter();
        std::printf("DefaultPrinter: %.2f ms\n", t.elapsed() / 100.0);
        t.restart();
        for (int i = 0; i < 100; ++i)
            automation.CreateObject(QStringLiteral("com.sun.star.ServiceManager"));
        std::printf("CreateObject: %.2f ms\n", t.elapsed() / 100.0);
        FakeDialogs quiet;
        ApplicationTitle name;
        ErrorReport r(quiet, name);
        OfficeCalls w(automation, r);
        t.restart();
        for (int i = 0; i < 100; ++i)
            w.MakeCopies();
        std::printf("MakePropertyValue: %.2f ms\n", t.elapsed() / 100.0);
        const ObjectRef sm = w.CreateServiceManager();
        t.restart();
        for (int i = 0; i < 20; ++i)
            OfficeCalls::CreateDesktop(sm);
        std::printf("CreateDesktop: %.2f ms\n", t.elapsed() / 20.0);
        const ObjectRef desktop = OfficeCalls::CreateDesktop(sm);
        for (int i = 0; i < 5; ++i) {
            t.restart();
            const ObjectRef doc = w.LoadHidden(desktop, files[i]);
            const qint64 load = t.restart();
            const ObjectRef frame = OfficeCalls::GetFrame(doc);
            const ObjectRef helper = OfficeCalls::CreateDispatchHelper(sm);
            const qint64 frameTime = t.restart();
            // Naming the printer alone, as the print request does first.
            doc->Call(QStringLiteral("setPrinter"),
                      {Variant::FromObjects(
                          {w.MakePropertyValue(Variant::FromText(QStringLiteral("Name")),
                                               Variant::FromText(QStringLiteral("Bench")))})});
            doc->Call(QStringLiteral("getPrinter"), {});
            const qint64 naming = t.restart();
            w.Print(helper, doc, frame, {w.MakeCopies(), w.MakeCollate()}, QStringLiteral("Bench"));
            const qint64 print = t.restart();
            OfficeCalls::Close(doc);
            std::printf("load %lld frame+helper %lld printer named alone %lld print (printer named "
                        "again) %lld close %lld\n",
                        load, frameTime, naming, print, t.elapsed());
        }
        // The confirmation of each file's job: one question to CUPS.
        PrintedJobs jobs(printers, PathForm());
        jobs.Begin(QStringLiteral("Warmup"));
        t.restart();
        for (int i = 0; i < 100; ++i)
            printers.JobsAfter(QStringLiteral("Bench"), 0);
        std::printf("jobs of the printer (%lld there): %.2f ms\n",
                    qint64(printers.JobsAfter(QStringLiteral("Bench"), 0).size()),
                    t.elapsed() / 100.0);
        return 0;
    }

    if (longRun > 0) {
        // Copies of the files, each with a name of its own, so that the office opens each anew.
        QStringList many;
        for (int i = 0; i < longRun; ++i) {
            const QString copy = dir.filePath(QStringLiteral("long %1.ods").arg(i + 1));
            QFile::copy(files[i % Files], copy);
            many << copy;
        }
        BenchRun bench(printers, automation);
        QList<qint64> memory;
        QSet<pid_t> offices;
        bench.noWait.onSleep = [&](int) {
            pid_t pid = 0;
            memory << OfficeMemoryMb(options.pipeName, &pid);
            offices.insert(pid);
        };
        bench.list.entries = many;
        const int before = int(cups.Jobs(QStringLiteral("Bench")).size());
        QElapsedTimer clock;
        clock.start();
        bench.run.StartPrinting();
        const bool arrived = cups.WaitForJobs(QStringLiteral("Bench"), before + longRun, 600000);
        QStringList boxes;
        for (const auto& message : bench.dialogs.messages)
            boxes << message.text.section(QStringLiteral("\r"), 0, 0);
        std::printf("files: %d in %.1f s; boxes: %s; jobs arrived: %s\n", longRun,
                    clock.elapsed() / 1000.0, qPrintable(boxes.join(QStringLiteral(" | "))),
                    arrived ? "all" : "NOT ALL");
        std::printf("office memory (MB) with each file open: first %lld, last %lld, most %lld; "
                    "bound %d MB; offices used: %lld\n",
                    memory.value(0), memory.value(memory.size() - 1),
                    *std::max_element(memory.cbegin(), memory.cend()), options.officeMemoryBoundMb,
                    qint64(offices.size()));
        QStringList every;
        for (qsizetype i = 0; i < memory.size(); i += std::max<qsizetype>(1, memory.size() / 25))
            every << QString::number(memory[i]);
        std::printf("along the run: %s\n", qPrintable(every.join(QLatin1Char(' '))));
        return boxes == QStringList{QStringLiteral("Done.")} && arrived ? 0 : 1;
    }

    // Best of three each, alternating so that neither profits from the order: the office's
    // times swing with the machine's load far more than the difference measured.
    const QString peerProfile = dir.filePath(QStringLiteral("peer-profile"));
    // The peer's profile is made beforehand so that its first-start cost is not counted.
    if (!PeerPrint(peerProfile, QStringLiteral("Warmup"), files.mid(0, 1)))
        return Fail(QStringLiteral("soffice --pt failed"));
    double ours = -1;
    double peer = -1;
    for (int round = 0; round < 3; ++round) {
        // Ours, with the office already running, as it is after start-up.
        BenchRun bench(printers, automation);
        bench.list.entries = files;
        int before = int(cups.Jobs(QStringLiteral("Bench")).size());
        QElapsedTimer clock;
        clock.start();
        bench.run.StartPrinting();
        if (!cups.WaitForJobs(QStringLiteral("Bench"), before + Files, 600000))
            return Fail(QStringLiteral("the print run's jobs did not all arrive"));
        const double oursNow = double(clock.elapsed()) / Files;
        if (bench.dialogs.messages.size() != 1)
            return Fail(QStringLiteral("the print run reported failures: ") +
                        bench.dialogs.messages.first().text);

        before = int(cups.Jobs(QStringLiteral("Bench")).size());
        clock.restart();
        if (!PeerPrint(peerProfile, QStringLiteral("Bench"), files))
            return Fail(QStringLiteral("soffice --pt failed"));
        if (!cups.WaitForJobs(QStringLiteral("Bench"), before + Files, 600000))
            return Fail(QStringLiteral("the peer's jobs did not all arrive"));
        const double peerNow = double(clock.elapsed()) / Files;
        std::printf("round %d: ours %.1f ms, peer %.1f ms per file\n", round + 1, oursNow, peerNow);
        ours = ours < 0 ? oursNow : std::min(ours, oursNow);
        peer = peer < 0 ? peerNow : std::min(peer, peerNow);
    }

    std::printf("files: %d\nours (print run, no fixed wait): %.1f ms per file\n"
                "peer (soffice --headless --pt): %.1f ms per file\nratio ours/peer: %.2f (target "
                "at most 0.30)\n",
                Files, ours, peer, ours / peer);
    return 0;
}
