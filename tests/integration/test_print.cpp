#include "fakes/FakeDesktop.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakePointerPosition.h"
#include "fakes/FakeRunRecords.h"
#include "fakes/FakeSettingsStore.h"
#include "fakes/FakeSleeper.h"
#include "helpers/CupsHarness.h"
#include "helpers/OfficeProcesses.h"
#include "helpers/PdfText.h"
#include "helpers/PermissiveOffice.h"
#include "helpers/RequestListener.h"
#include "helpers/Spreadsheets.h"
#include "helpers/TestWorkbooks.h"
#include "platform/Failure.h"
#include "platform/Latin1CodePage.h"
#include "platform/ListView.h"
#include "platform/automation/AutomationObject.h"
#include "platform/cups/CupsPrinters.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/qt/QtEventPump.h"
#include "platform/state/CopySlot.h"
#include "platform/state/StateFileJournal.h"
#include "platform/state/StateFolder.h"
#include "platform/uno/ModuleAutomation.h"
#include "window/MainWindow.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

#include <signal.h>
#include <unistd.h>

using namespace dravenholt;
using namespace dravenholt::testing;

namespace {

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// A flat ODF workbook whose Basic macro, bound to the document's loading (and more), writes the
// marker file.
QByteArray BasicMacroWorkbook(const QString& markerFile, const QString& marker)
{
    return TestData(QStringLiteral("basic-macro.fods"), {{QStringLiteral("MARKERFILE"), markerFile},
                                                         {QStringLiteral("MARKER"), marker}});
}

} // namespace

constexpr int CallDeadlineMs = 25000;

// Prints through the real window with the real CUPS and office adapters; only the boxes are
// answered by the test, and the fixed wait after each print request is left out.
class PrintTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void printsOnTheChosenPrinterInListOrder();
    void unprintableFileInTheMiddlePrintsNothing_data();
    void unprintableFileInTheMiddlePrintsNothing();
    void officeKilledUnderAFileNamesItOnce_data();
    void officeKilledUnderAFileNamesItOnce();
    void documentWithItsOwnPrinterPrintsOnTheChosenOne();
    void fileLockedByAnotherUserPrints();
    void otherSpreadsheetFormatsPrint();
    void wholeWorkbookPrints();
    void noLockFilesAndLongNamesPrint();
    void linksInAFileReachNoHost();
    void documentMacrosNeverRun_data();
    void documentMacrosNeverRun();
    void defaultPrinterAsCupsPicksIt();
    void noPrinterChosenPrintsOnTheDefault();
    void defaultAsTheUserHadItAfterARun_data();
    void defaultAsTheUserHadItAfterARun();
    void queueThatStopsTakingJobsMidRun();
    void jobOnAPausedPrinterIsRecordedWaiting();
    void queueTheOfficeDoesNotKnowPrintsNowhere();
    void confirmedWithoutJobHistory();
    void stuckLoadIsEndedAndTheRunGoesOn();
    void closingTheWindowDuringAStuckLoadEndsAtOnce();
    void unreadableUserOptionsAreReportedAtStartUp();
    void cupsStoppedDuringRunIsReported();
    void stoppedCupsIsReportedAtStartUp();

private:
    void OpenWindow();
    void ChoosePrinter(const QString& name);
    void Print(const QStringList& files);
    QStringList JobTexts(const QString& queue) const;
    QStringList MessageTexts() const;
    // Runs the action in the second file's wait, once the first file's job is on Beta (which
    // had the given number of jobs before the run): the office hands a job over when the
    // document closes, after its wait.
    void WhenFirstFileIsOut(int before, std::function<void()> action);
    // Prints the one file on Beta through the window: the run ends with "Done." alone and one
    // more job reaches Beta, whose text comes back.
    void PrintOnBeta(const QString& path, QString& text);
    // This user's newest job on the queue, as CUPS lists them.
    int LastJobId(const QString& queue) const;

    std::optional<CupsHarness> m_cups;
    QTemporaryDir m_files;
    CupsPrinters m_printers;
    std::unique_ptr<ModuleAutomation> m_automation;
    QStringList m_markers;
    QString m_pipe;
    QStringList m_spreadsheets;

    FakeSettingsStore m_settings;
    FakeDialogs m_dialogs;
    PosixFileSystem m_fileSystem;
    Latin1CodePage m_codePage;
    FakeDesktop m_desktop;
    QtEventPump m_events;
    FakeSleeper m_sleeper;
    FakePointerPosition m_pointer;
    std::unique_ptr<CopySlot> m_slot;
    std::unique_ptr<StateFileJournal> m_journal;
    FakeRunRecords m_records;
    std::unique_ptr<MainWindow> m_form;
};

void PrintTest::initTestCase()
{
    m_cups.emplace();
    const QString started = m_cups->Start();
    QVERIFY2(started.isEmpty(), qPrintable(started));
    m_cups->AddQueue(QStringLiteral("Alpha"));
    m_cups->AddQueue(QStringLiteral("Beta"));
    m_cups->AddQueue(QStringLiteral("Gamma"));
    m_cups->SetDefault(QStringLiteral("Alpha"));
    QCOMPARE(
        m_printers.InstalledPrinters(),
        QStringList({QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")}));
    QCOMPARE(m_printers.DefaultPrinter(), QStringLiteral("Alpha"));
    // The private home of the harness holds the state folder too.
    m_slot = std::make_unique<CopySlot>(UserStateFolder());
    m_journal = std::make_unique<StateFileJournal>(*m_slot);

    UnoOptions options = DefaultUnoOptions();
    options.profileFolder = m_files.filePath(QStringLiteral("profile"));
    options.pipeName = QStringLiteral("dravenholt-print-test-%1").arg(::getpid());
    // Short enough for a test to wait for, long enough for every honest call here.
    options.callTimeoutMs = CallDeadlineMs;
    m_pipe = options.pipeName;
    m_automation = std::make_unique<ModuleAutomation>(
        qEnvironmentVariable("DRAVENHOLT_PROGRAM_DIR") + QStringLiteral("/dravenholt-uno.so"),
        options);

    for (const char* name : {"One", "Two", "Three"}) {
        const QString marker =
            QStringLiteral("MARKER-%1-SHEET").arg(QString::fromLatin1(name).toUpper());
        const QString path =
            m_files.filePath(QStringLiteral("Sales %1.ods").arg(QString::fromLatin1(name)));
        MakeSpreadsheet(*m_automation, path, marker);
        m_markers << marker;
        m_spreadsheets << path;
    }
}

void PrintTest::cleanupTestCase()
{
    m_automation.reset();
    m_cups.reset();
}

void PrintTest::init()
{
    m_settings.values.clear();
    m_dialogs.messages.clear();
    m_sleeper.waits.clear();
    m_sleeper.onSleep = nullptr;
    try {
        m_printers.SetDefaultPrinter(QStringLiteral("Alpha"));
    } catch (const Failure&) {
        // The tests that stop the print service come last.
    }
}

void PrintTest::cleanup()
{
    m_form.reset();
}

void PrintTest::OpenWindow()
{
    m_form = std::make_unique<MainWindow>(MainWindowServices{
        m_settings, m_dialogs, m_fileSystem, m_codePage, m_desktop, m_events, *m_automation,
        m_printers, *m_journal, m_records, m_sleeper, m_pointer, m_files.path()});
    m_form->StartUp();
    QVERIFY(!m_form->EndRequested());
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void PrintTest::ChoosePrinter(const QString& name)
{
    auto* combo = m_form->findChild<QComboBox*>(QStringLiteral("Combo1"));
    QVERIFY(combo);
    combo->setCurrentIndex(combo->findText(name));
    QCOMPARE(m_settings.values.value(QStringLiteral("Combo1")),
             QString::number(combo->findText(name)));
}

void PrintTest::Print(const QStringList& files)
{
    for (const QString& file : files)
        m_form->JobList().AppendEntry(file);
    QTest::mouseClick(m_form->findChild<QPushButton*>(QStringLiteral("PushButton2")),
                      Qt::LeftButton);
}

void PrintTest::WhenFirstFileIsOut(int before, std::function<void()> action)
{
    m_sleeper.onSleep = [this, before, action = std::move(action)](int) {
        if (m_sleeper.waits.size() == 2) {
            QVERIFY(m_cups->WaitForJobs(QStringLiteral("Beta"), before + 1, 60000));
            action();
        }
    };
}

int PrintTest::LastJobId(const QString& queue) const
{
    int last = 0;
    for (const PrintJob& job : m_printers.JobsAfter(queue, 0))
        last = std::max(last, job.id);
    return last;
}

void PrintTest::PrintOnBeta(const QString& path, QString& text)
{
    const int before = int(m_cups->Jobs(QStringLiteral("Beta")).size());
    OpenWindow();
    ChoosePrinter(QStringLiteral("Beta"));
    // The job is with CUPS as soon as the print request returns, before the document closes
    // (a close that came first could drop it).
    const int lastJob = LastJobId(QStringLiteral("Beta"));
    bool outBeforeClose = false;
    m_sleeper.onSleep = [&](int) {
        outBeforeClose = !m_printers.JobsAfter(QStringLiteral("Beta"), lastJob).isEmpty();
    };
    Print({path});
    m_sleeper.onSleep = nullptr;
    QVERIFY2(MessageTexts() == QStringList{QStringLiteral("Done.")},
             qPrintable(MessageTexts().join(QLatin1Char('|'))));
    QVERIFY(outBeforeClose);
    QVERIFY(m_cups->WaitForJobs(QStringLiteral("Beta"), before + 1, 60000));
    text = JobTexts(QStringLiteral("Beta")).last();
}

QStringList PrintTest::MessageTexts() const
{
    QStringList texts;
    for (const auto& message : m_dialogs.messages)
        texts << message.text;
    return texts;
}

QStringList PrintTest::JobTexts(const QString& queue) const
{
    QStringList texts;
    for (const auto& job : m_cups->Jobs(queue))
        texts << PdfText(job.dataFile).simplified();
    return texts;
}

void PrintTest::printsOnTheChosenPrinterInListOrder()
{
    OpenWindow();
    // The window opens on the user's default printer.
    QCOMPARE(m_form->findChild<QComboBox*>(QStringLiteral("Combo1"))->currentText(),
             QStringLiteral("Alpha"));
    ChoosePrinter(QStringLiteral("Beta"));
    // Each file's job is with CUPS as soon as the print request returns, before the wait and
    // the close: a close that came first could drop it.
    const int before = int(m_cups->Jobs(QStringLiteral("Beta")).size());
    const int lastJob = LastJobId(QStringLiteral("Beta"));
    QList<bool> outBeforeClose;
    m_sleeper.onSleep = [&](int wait) {
        outBeforeClose << (m_printers.JobsAfter(QStringLiteral("Beta"), lastJob).size() == wait);
    };
    const QStringList order{m_spreadsheets[2], m_spreadsheets[0], m_spreadsheets[1]};
    Print(order);
    QCOMPARE(outBeforeClose, QList<bool>(3, true));

    QVERIFY(m_cups->WaitForJobs(QStringLiteral("Beta"), before + 3, 60000));
    const QStringList texts = JobTexts(QStringLiteral("Beta")).mid(before);
    QVERIFY2(texts.size() == 3, qPrintable(texts.join(QStringLiteral(" | "))));
    QVERIFY2(texts[0].contains(m_markers[2]), qPrintable(texts[0]));
    QVERIFY2(texts[1].contains(m_markers[0]), qPrintable(texts[1]));
    QVERIFY2(texts[2].contains(m_markers[1]), qPrintable(texts[2]));
    QVERIFY(m_cups->Jobs(QStringLiteral("Alpha")).isEmpty());
    QCOMPARE(m_printers.DefaultPrinter(), QStringLiteral("Alpha"));
    QCOMPARE(m_sleeper.waits, QList<int>(3, 5000));
    QVERIFY2(m_dialogs.messages.size() == 1,
             qPrintable(MessageTexts().join(QStringLiteral(" | "))));
    QCOMPARE(m_dialogs.messages.first().text, QStringLiteral("Done."));
}

void PrintTest::unprintableFileInTheMiddlePrintsNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("blankPage");
    QTest::newRow("corrupt") << QStringLiteral("corrupt") << false;
    QTest::newRow("password-protected") << QStringLiteral("password") << false;
    QTest::newRow("a folder") << QStringLiteral("folder") << false;
    QTest::newRow("vanished") << QStringLiteral("vanished") << false;
    // The office opens an empty file as a new, empty spreadsheet: one blank page.
    QTest::newRow("empty") << QStringLiteral("empty") << true;
}

// Neither asks for anything (no password prompt, no error box of the office) nor hangs; the
// files around it print in their order.
void PrintTest::unprintableFileInTheMiddlePrintsNothing()
{
    QFETCH(QString, kind);
    QFETCH(bool, blankPage);
    const QString odd = m_files.filePath(QStringLiteral("odd-%1.ods").arg(kind));
    if (kind == QStringLiteral("corrupt")) {
        QVERIFY(WriteBytes(odd, QByteArray(4096, '\x7f')));
    } else if (kind == QStringLiteral("empty")) {
        QVERIFY(WriteBytes(odd, {}));
    } else if (kind == QStringLiteral("password")) {
        MakeSpreadsheet(*m_automation, odd, QStringLiteral("MARKER-SECRET"),
                        {.password = QStringLiteral("s3cret")});
    } else if (kind == QStringLiteral("folder")) {
        QVERIFY(QDir().mkpath(odd));
    }
    const int before = int(m_cups->Jobs(QStringLiteral("Beta")).size());

    OpenWindow();
    ChoosePrinter(QStringLiteral("Beta"));
    Print({m_spreadsheets[0], odd, m_spreadsheets[2]});

    const int expected = blankPage ? 3 : 2;
    QVERIFY(m_cups->WaitForJobs(QStringLiteral("Beta"), before + expected, 60000));
    QTest::qWait(2000); // time for a wrong further job to show up
    const QStringList texts = JobTexts(QStringLiteral("Beta")).mid(before);
    QVERIFY2(texts.size() == expected, qPrintable(texts.join(QStringLiteral(" | "))));
    QVERIFY(texts.first().contains(m_markers[0]));
    QVERIFY(texts.last().contains(m_markers[2]));
    if (blankPage)
        QCOMPARE(texts[1], QString());
    QStringList reported;
    for (const auto& message : m_dialogs.messages)
        reported << message.text.section(QStringLiteral(" at line "), 1)
                        .section(QStringLiteral("\r\r"), 0, 0);
    // The office may refuse the load itself or hand back no document; either way the file is
    // named once, at the load, and nothing else is done with it.
    reported.removeLast(); // "Done."
    if (!blankPage) {
        QCOMPARE(reported, QStringList{QStringLiteral("124")});
        const QString text = m_dialogs.messages.first().text;
        QVERIFY2(text.startsWith(QStringLiteral("The office could not open the file: ") + odd),
                 qPrintable(text));
    } else {
        QVERIFY2(reported.isEmpty(), qPrintable(reported.join(QLatin1Char(','))));
    }
    QCOMPARE(m_dialogs.messages.last().text, QStringLiteral("Done."));
    QCOMPARE(m_printers.DefaultPrinter(), QStringLiteral("Alpha"));
}

void PrintTest::officeKilledUnderAFileNamesItOnce_data()
{
    QTest::addColumn<bool>("inLoad"); // else in the wait after the first file's print request
    QTest::newRow("in the wait after a print request") << false;
    QTest::newRow("in a load") << true;
}

// The office killed as the system's out-of-memory killer does (SIGKILL) while it holds a file:
// a file whose job is with CUPS gets no box, a file it was still loading is named once, and
// the next file is printed by a new office.
void PrintTest::officeKilledUnderAFileNamesItOnce()
{
    QFETCH(bool, inLoad);
    const QString second = inLoad ? StuckWorkbook(m_files.path()) : m_spreadsheets[1];
    QVERIFY(!second.isEmpty());
    const int before = int(m_cups->Jobs(QStringLiteral("Beta")).size());
    OpenWindow();
    ChoosePrinter(QStringLiteral("Beta"));
    const auto kill = [this] {
        for (pid_t pid : OfficeProcessesOnPipe(m_pipe))
            ::kill(pid, SIGKILL);
    };
    // The bar names the second file just before its load: seconds later the office is in it
    // (stuck on the FIFO of its linked image).
    QTimer stuck;
    QObject::connect(&stuck, &QTimer::timeout, [&] {
        const auto* bar = m_form->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
        if (!bar || !bar->text().contains(QFileInfo(second).fileName()))
            return;
        stuck.stop();
        QTimer::singleShot(3000, m_form.get(), kill);
    });
    m_sleeper.onSleep = [&](int wait) {
        if (wait != 1)
            return;
        if (inLoad) {
            stuck.start(50);
        } else {
            QVERIFY(m_cups->WaitForJobs(QStringLiteral("Beta"), before + 1, 60000));
            kill();
            QTRY_VERIFY_WITH_TIMEOUT(OfficeProcessesOnPipe(m_pipe).isEmpty(), 10000);
        }
    };
    Print({m_spreadsheets[0], second, m_spreadsheets[2]});

    QStringList expected;
    if (inLoad)
        expected << QStringLiteral("The file was not printed: %1 (the office ended unexpectedly)"
                                   "\r\nin Morvath2021/08/31.Form1.PushButton2_Click at line 124")
                        .arg(second);
    expected << QStringLiteral("Done.");
    QStringList shown;
    for (const QString& text : MessageTexts())
        shown << text.section(QStringLiteral("\r\r"), 0, 0);
    QCOMPARE(shown, expected);
    const int printed = inLoad ? 2 : 3;
    QVERIFY(m_cups->WaitForJobs(QStringLiteral("Beta"), before + printed, 60000));
    const QStringList texts = JobTexts(QStringLiteral("Beta")).mid(before);
    QVERIFY2(texts.size() == printed, qPrintable(texts.join(QStringLiteral(" | "))));
    QVERIFY(texts.first().contains(m_markers[0]));
    QVERIFY(texts.last().contains(m_markers[2]));
    QCOMPARE(OfficeProcessesOnPipe(m_pipe).size(), 1);
    QCOMPARE(m_printers.DefaultPrinter(), QStringLiteral("Alpha"));
}

// A print service that keeps no history of finished jobs: each file's job is still known, from
// following the printer's jobs since the run began.
void PrintTest::confirmedWithoutJobHistory()
{
    m_cups->Stop();
    QCOMPARE(m_cups->Start(QStringLiteral("PreserveJobHistory No\n")), QString());
    const auto restore = qScopeGuard([this] {
        m_cups->Stop();
        m_cups->Start();
    });
    QCOMPARE(m_printers.InstalledPrinters().size(), 3);
    const int before = int(m_cups->Jobs(QStringLiteral("Beta")).size());
    OpenWindow();
    ChoosePrinter(QStringLiteral("Beta"));
    Print(m_spreadsheets);
    QVERIFY2(MessageTexts() == QStringList{QStringLiteral("Done.")},
             qPrintable(MessageTexts().join(QLatin1Char('|'))));
    QVERIFY(m_cups->WaitForJobs(QStringLiteral("Beta"), before + 3, 60000));
    // CUPS lists none of them now.
    QVERIFY(m_printers.JobsAfter(QStringLiteral("Beta"), 0).isEmpty());
}

// A file whose load blocks for good: past the deadline the office is ended, the file is named
// once at the load, and the next file goes to a new office.
void PrintTest::stuckLoadIsEndedAndTheRunGoesOn()
{
    const QString stuck = StuckWorkbook(m_files.path());
    QVERIFY(!stuck.isEmpty());
    const int before = int(m_cups->Jobs(QStringLiteral("Beta")).size());
    OpenWindow();
    ChoosePrinter(QStringLiteral("Beta"));
    QElapsedTimer clock;
    clock.start();
    Print({m_spreadsheets[0], stuck, m_spreadsheets[2]});
    const qint64 took = clock.elapsed();
    const QStringList texts = MessageTexts();
    QVERIFY2(texts.size() == 2, qPrintable(texts.join(QLatin1Char('|'))));
    QVERIFY2(texts.first().startsWith(
                 QStringLiteral("The file was not printed: %1 (the office did not finish loading "
                                "it in %2 s and was ended)\r\nin Morvath2021/08/31.Form1."
                                "PushButton2_Click at line 124")
                     .arg(stuck)
                     .arg(CallDeadlineMs / 1000)),
             qPrintable(texts.first()));
    QCOMPARE(texts.last(), QStringLiteral("Done."));
    QVERIFY2(took < CallDeadlineMs + 30000, qPrintable(QString::number(took)));
    QVERIFY(m_cups->WaitForJobs(QStringLiteral("Beta"), before + 2, 60000));
    const QStringList jobs = JobTexts(QStringLiteral("Beta")).mid(before);
    QVERIFY2(jobs.size() == 2, qPrintable(jobs.join(QStringLiteral(" | "))));
    QVERIFY(jobs.first().contains(m_markers[0]));
    QVERIFY(jobs.last().contains(m_markers[2]));
    QCOMPARE(OfficeProcessesOnPipe(m_pipe).size(), 1);
    QCOMPARE(m_printers.DefaultPrinter(), QStringLiteral("Alpha"));
}

// Closing the window while the office is stuck in a load ends the run within seconds, not at
// the deadline: the office is ended, nothing of it is left, and the default printer is back.
void PrintTest::closingTheWindowDuringAStuckLoadEndsAtOnce()
{
    const QString stuck = StuckWorkbook(m_files.path());
    QVERIFY(!stuck.isEmpty());
    // A window of its own whose closing counts, with an office of its own.
    QtEventPump events;
    UnoOptions options = DefaultUnoOptions();
    options.profileFolder = m_files.filePath(QStringLiteral("closing-profile"));
    options.pipeName = QStringLiteral("dravenholt-closing-test-%1").arg(::getpid());
    options.callTimeoutMs = 600000; // as the program has it: the close must not wait for it
    auto automation = std::make_unique<ModuleAutomation>(
        qEnvironmentVariable("DRAVENHOLT_PROGRAM_DIR") + QStringLiteral("/dravenholt-uno.so"),
        options, [&] { return events.ProgramEnding(); });
    MainWindow form(MainWindowServices{m_settings, m_dialogs, m_fileSystem, m_codePage, m_desktop,
                                       events, *automation, m_printers, *m_journal, m_records,
                                       m_sleeper, m_pointer, m_files.path()});
    form.StartUp();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* combo = form.findChild<QComboBox*>(QStringLiteral("Combo1"));
    combo->setCurrentIndex(combo->findText(QStringLiteral("Beta")));
    form.JobList().AppendEntry(stuck);
    form.JobList().AppendEntry(m_spreadsheets[0]);

    QElapsedTimer sinceClose;
    QTimer::singleShot(8000, &form, [&] {
        // Stuck by now: the office is long started and the file is being loaded.
        QVERIFY(m_printers.DefaultPrinter() == QStringLiteral("Beta"));
        sinceClose.start();
        form.close();
    });
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("PushButton2")), Qt::LeftButton);
    QVERIFY(sinceClose.isValid());
    QVERIFY2(sinceClose.elapsed() < 5000, qPrintable(QString::number(sinceClose.elapsed())));
    automation.reset();
    QVERIFY2(sinceClose.elapsed() < 10000, qPrintable(QString::number(sinceClose.elapsed())));
    QVERIFY(OfficeProcessesOnPipe(options.pipeName).isEmpty());
    QCOMPARE(m_printers.DefaultPrinter(), QStringLiteral("Alpha"));
}

// A spreadsheet last set up for a printer that exists here too still prints on the chosen one.
void PrintTest::documentWithItsOwnPrinterPrintsOnTheChosenOne()
{
    const QString path = m_files.filePath(QStringLiteral("Own printer.ods"));
    MakeSpreadsheet(*m_automation, path, QStringLiteral("MARKER-OWN"),
                    {.printer = QStringLiteral("Alpha")});
    const int before = int(m_cups->Jobs(QStringLiteral("Beta")).size());
    OpenWindow();
    ChoosePrinter(QStringLiteral("Beta"));
    Print({path});
    QVERIFY(m_cups->WaitForJobs(QStringLiteral("Beta"), before + 1, 60000));
    QVERIFY(JobTexts(QStringLiteral("Beta")).last().contains(QStringLiteral("MARKER-OWN")));
    QVERIFY(m_cups->Jobs(QStringLiteral("Alpha")).isEmpty());
}

// A file open in someone's office still prints; their lock stays, and the run leaves no lock
// files of its own behind.
void PrintTest::fileLockedByAnotherUserPrints()
{
    const QString path = m_files.filePath(QStringLiteral("Locked.ods"));
    MakeSpreadsheet(*m_automation, path, QStringLiteral("MARKER-LOCKED"));
    QVERIFY(WriteBytes(
        m_files.filePath(QStringLiteral(".~lock.Locked.ods#")),
        "Jane Doe,jane,otherhost,13.12.2026 01:00,file:///home/jane/.config/libreoffice/4;"));
    const int before = int(m_cups->Jobs(QStringLiteral("Beta")).size());
    OpenWindow();
    ChoosePrinter(QStringLiteral("Beta"));
    Print({path, m_spreadsheets[0]});
    QVERIFY(m_cups->WaitForJobs(QStringLiteral("Beta"), before + 2, 60000));
    QVERIFY(JobTexts(QStringLiteral("Beta")).at(before).contains(QStringLiteral("MARKER-LOCKED")));
    QVERIFY2(m_dialogs.messages.size() == 1,
             qPrintable(MessageTexts().join(QStringLiteral(" | ")))); // "Done."
    QCOMPARE(
        QDir(m_files.path()).entryList({QStringLiteral(".~lock.*")}, QDir::Files | QDir::Hidden),
        QStringList{QStringLiteral(".~lock.Locked.ods#")});
}

// What people keep besides ODF, and what the office would ask about if it could (the text
// import of a CSV file): each prints without a question, in list order.
void PrintTest::otherSpreadsheetFormatsPrint()
{
    const QList<std::pair<QString, QString>> formats{
        {QStringLiteral("Budget.xlsx"), QStringLiteral("Calc MS Excel 2007 XML")},
        {QStringLiteral("Budget.xls"), QStringLiteral("MS Excel 97")},
        {QStringLiteral("Budget.fods"), QStringLiteral("OpenDocument Spreadsheet Flat XML")},
        {QStringLiteral("BUDGET.ODS"), QString()}};
    QStringList files;
    QStringList markers;
    for (const auto& [name, filter] : formats) {
        files << m_files.filePath(name);
        markers << QStringLiteral("MARKER-%1").arg(name.section(QLatin1Char('.'), -1).toUpper());
        MakeSpreadsheet(*m_automation, files.last(), markers.last(), {.filter = filter});
    }
    files << m_files.filePath(QStringLiteral("Budget.csv"));
    markers << QStringLiteral("MARKER-CSV");
    QVERIFY(WriteBytes(files.last(), "MARKER-CSV,12.50\nRent,900\n"));

    const int before = int(m_cups->Jobs(QStringLiteral("Beta")).size());
    OpenWindow();
    ChoosePrinter(QStringLiteral("Beta"));
    Print(files);
    QVERIFY(m_cups->WaitForJobs(QStringLiteral("Beta"), before + int(files.size()), 60000));
    const QStringList texts = JobTexts(QStringLiteral("Beta")).mid(before);
    QVERIFY2(texts.size() == files.size(), qPrintable(texts.join(QStringLiteral(" | "))));
    for (qsizetype i = 0; i < files.size(); ++i)
        QVERIFY2(texts[i].contains(markers[i]),
                 qPrintable(files[i] + QStringLiteral(": ") + texts[i]));
    QVERIFY2(m_dialogs.messages.size() == 1,
             qPrintable(MessageTexts().join(QStringLiteral(" | ")))); // "Done."
}

// Every sheet of a workbook reaches the printer, not only the one selected when it was saved.
void PrintTest::wholeWorkbookPrints()
{
    const QString path = m_files.filePath(QStringLiteral("Workbook.ods"));
    MakeSpreadsheet(*m_automation, path, QStringLiteral("MARKER-BOOK"), {.sheets = 5});
    QString text;
    PrintOnBeta(path, text);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(text.contains(QStringLiteral("MARKER-BOOK")), qPrintable(text));
    for (int sheet = 2; sheet <= 5; ++sheet)
        QVERIFY2(text.contains(QStringLiteral("MARKER-BOOK-SHEET-%1").arg(sheet)),
                 qPrintable(text));
}

// Printing leaves no lock file beside a document, not even while the document is open for its
// print, and so a name of 250 bytes (its lock file's name would be too long) prints too.
void PrintTest::noLockFilesAndLongNamesPrint()
{
    const QString folder = m_files.filePath(QStringLiteral("long"));
    QVERIFY(QDir().mkpath(folder));
    const QString path =
        folder + QLatin1Char('/') + QString(246, QLatin1Char('n')) + QStringLiteral(".ods");
    QCOMPARE(QFile::encodeName(QFileInfo(path).fileName()).size(), 250);
    MakeSpreadsheet(*m_automation, path, QStringLiteral("MARKER-LONG"));
    const QString shortName = folder + QStringLiteral("/Short.ods");
    MakeSpreadsheet(*m_automation, shortName, QStringLiteral("MARKER-SHORT"));
    QStringList seen;
    m_sleeper.onSleep = [&](int) { seen << QDir(folder).entryList(QDir::Files | QDir::Hidden); };
    const int before = int(m_cups->Jobs(QStringLiteral("Beta")).size());
    OpenWindow();
    ChoosePrinter(QStringLiteral("Beta"));
    Print({shortName, path});
    QVERIFY2(MessageTexts() == QStringList{QStringLiteral("Done.")},
             qPrintable(MessageTexts().join(QLatin1Char('|'))));
    QVERIFY(m_cups->WaitForJobs(QStringLiteral("Beta"), before + 2, 60000));
    QVERIFY(JobTexts(QStringLiteral("Beta")).last().contains(QStringLiteral("MARKER-LONG")));
    QCOMPARE(seen.size(), 4); // the two files, in each file's wait
    for (const QString& name : std::as_const(seen))
        QVERIFY2(!name.startsWith(QStringLiteral(".~lock.")), qPrintable(name));
}

// A file that points at a host (here a listener on this machine) prints from what it holds:
// the office makes no connection while loading, laying out or printing it.
void PrintTest::linksInAFileReachNoHost()
{
    RequestListener listener;
    QVERIFY(listener.Port() != 0);
    const QString path = m_files.filePath(QStringLiteral("Linked.fods"));
    QVERIFY(
        WriteBytes(path, LinkedWorkbook(QStringLiteral("http://127.0.0.1:%1").arg(listener.Port()),
                                        QStringLiteral("MARKER-LINKED"))));
    // The real wait after the print request, so that anything the office fetches late is seen.
    m_sleeper.onSleep = [](int) { QTest::qWait(5000); };
    QString text;
    PrintOnBeta(path, text);
    if (QTest::currentTestFailed())
        return;
    for (const char* expected : {"MARKER-LINKED", "CACHED-REFERENCE", "CACHED-SHEET"})
        QVERIFY2(text.contains(QLatin1String(expected)), qPrintable(text));
    QVERIFY2(listener.Requests().isEmpty(),
             qPrintable(QString::fromUtf8(listener.Requests().join("\n----\n"))));
}

void PrintTest::documentMacrosNeverRun_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("marker");
    QTest::newRow("Basic bound to loading, flat ODF")
        << QStringLiteral("Basic macro.fods") << QStringLiteral("MARKER-MACRO-BASIC");
    QTest::newRow("VBA Workbook_Open, Excel with macros")
        << QStringLiteral("VBA macro.xlsm") << QStringLiteral("MARKER-MACRO-VBA");
}

// A macro in a printed file does not run, though it is one that runs where macros are allowed.
void PrintTest::documentMacrosNeverRun()
{
    QFETCH(QString, name);
    QFETCH(QString, marker);
    const QString path = m_files.filePath(name);
    const QString ran = m_files.filePath(name + QStringLiteral(".ran"));
    if (name.endsWith(QStringLiteral(".fods"))) {
        QVERIFY(WriteBytes(path, BasicMacroWorkbook(ran, marker)));
    } else {
        QVERIFY(MakeVbaWorkbook(
            *m_automation, path, marker,
            QStringLiteral("Sub Mark(ByVal what As String)\n"
                           "  Open \"%1\" For Append As #1\n  Print #1, what\n  Close #1\n"
                           "End Sub\n"
                           "Private Sub Workbook_Open()\n  Mark \"open\"\nEnd Sub\n"
                           "Private Sub Workbook_BeforePrint(Cancel As Boolean)\n"
                           "  Mark \"print\"\nEnd Sub\n"
                           "Private Sub Workbook_BeforeClose(Cancel As Boolean)\n"
                           "  Mark \"close\"\nEnd Sub\n")
                .arg(ran)));
    }
    QVERIFY2(MacroRunsWhereAllowed(DefaultUnoOptions().officeProgram, path, ran,
                                   m_files.filePath(QStringLiteral("permissive-profile"))),
             "the test file's macro does not run even where macros are allowed");
    QVERIFY(QFile::remove(ran));

    // Even an office whose security was set to run every macro without asking runs none.
    const QString scripting = QStringLiteral("/org.openoffice.Office.Common/Security/Scripting");
    const auto restore = qScopeGuard([&] {
        SetOfficeSetting(*m_automation, scripting, QStringLiteral("MacroSecurityLevel"),
                         Variant::FromInt32(3));
    });
    SetOfficeSetting(*m_automation, scripting, QStringLiteral("MacroSecurityLevel"),
                     Variant::FromInt32(0));
    QString text;
    PrintOnBeta(path, text);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(text.contains(marker), qPrintable(text));
    QVERIFY(!QFile::exists(ran));

    // The program's office refuses macros outright: not even a visible load that asks for every
    // macro to run without a warning runs one.
    constexpr qint16 alwaysExecuteNoWarn = 4;
    const ObjectRef document =
        LoadDocument(m_automation->CreateObject(QStringLiteral("com.sun.star.ServiceManager")),
                     QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded),
                     QStringLiteral("MacroExecutionMode"), Variant::FromInt16(alwaysExecuteNoWarn));
    QVERIFY(document);
    document->Call(QStringLiteral("close"), {Variant::FromBool(true)});
    QVERIFY(!QFile::exists(ran));
}

void PrintTest::defaultPrinterAsCupsPicksIt()
{
    m_cups->AddQueue(QStringLiteral("Delta"));
    m_cups->SetDefault(QStringLiteral("Delta"));
    QCOMPARE(m_printers.DefaultPrinter(), QStringLiteral("Delta"));
    qputenv("LPDEST", "Beta");
    const QString fromEnvironment = m_printers.DefaultPrinter();
    qunsetenv("LPDEST");
    QCOMPARE(fromEnvironment, QStringLiteral("Beta"));
    // The user's lpoptions still names the removed queue: no default, and no failure.
    m_cups->RemoveQueue(QStringLiteral("Delta"));
    QCOMPARE(m_printers.DefaultPrinter(), QString());
    QVERIFY(!m_printers.InstalledPrinters().contains(QStringLiteral("Delta")));
}

// The stored position names no printer any more (printers were removed): the combo is left
// empty, and the run prints on the default printer of the moment and confirms it there.
void PrintTest::noPrinterChosenPrintsOnTheDefault()
{
    m_printers.SetDefaultPrinter(QStringLiteral("Gamma"));
    m_settings.values.insert(QStringLiteral("Combo1"), QStringLiteral("7"));
    const int gamma = int(m_cups->Jobs(QStringLiteral("Gamma")).size());
    OpenWindow();
    QCOMPARE(m_form->findChild<QComboBox*>(QStringLiteral("Combo1"))->currentIndex(), -1);
    m_dialogs.messages.clear(); // the start-up's report of the stored position
    Print({m_spreadsheets[1]});
    QVERIFY2(MessageTexts() == QStringList{QStringLiteral("Done.")},
             qPrintable(MessageTexts().join(QLatin1Char('|'))));
    QVERIFY(m_cups->WaitForJobs(QStringLiteral("Gamma"), gamma + 1, 60000));
    QVERIFY(JobTexts(QStringLiteral("Gamma")).last().contains(m_markers[1]));
    QCOMPARE(m_printers.DefaultPrinter(), QStringLiteral("Gamma"));
}

namespace {

QString ReadUserOptions()
{
    QFile file(QDir::homePath() + QStringLiteral("/.cups/lpoptions"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

bool UserOptionsExist()
{
    return QFile::exists(QDir::homePath() + QStringLiteral("/.cups/lpoptions"));
}

// A null text: no file at all.
void WriteUserOptions(const QString& text)
{
    QFile file(QDir::homePath() + QStringLiteral("/.cups/lpoptions"));
    if (text.isNull()) {
        QVERIFY(!file.exists() || file.remove());
        return;
    }
    QDir().mkpath(QDir::homePath() + QStringLiteral("/.cups"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

} // namespace

void PrintTest::defaultAsTheUserHadItAfterARun_data()
{
    QTest::addColumn<QString>("variable"); // PRINTER or LPDEST, set to Alpha
    QTest::addColumn<QString>("options");  // the user's lpoptions before the run; null: none
    QTest::addColumn<QString>("server");   // the print server's own default
    QTest::newRow("PRINTER set") << QStringLiteral("PRINTER") << QStringLiteral("Default Gamma\n")
                                 << QString();
    QTest::newRow("LPDEST set") << QStringLiteral("LPDEST") << QStringLiteral("Default Gamma\n")
                                << QString();
    QTest::newRow("options of other printers kept")
        << QString() << QStringLiteral("Dest Alpha media=a4\nDefault Gamma sides=two-sided\n")
        << QString();
    QTest::newRow("no default at all") << QString() << QStringLiteral("") << QString();
    QTest::newRow("no options file") << QString() << QString() << QString();
    // Comes last: the server keeps its default for the rest of the tests.
    QTest::newRow("only a server default") << QString() << QString() << QStringLiteral("Alpha");
}

// The office prints on the chosen queue whatever the user's environment names, and afterwards
// the user's printer settings are exactly as they were: the variable untouched, lpoptions with
// the same lines, and no default pinned where the user had none of their own.
void PrintTest::defaultAsTheUserHadItAfterARun()
{
    QFETCH(QString, variable);
    QFETCH(QString, options);
    QFETCH(QString, server);
    WriteUserOptions(options);
    if (!server.isEmpty())
        QVERIFY(m_cups->SetServerDefault(server).isEmpty());
    if (!variable.isEmpty())
        qputenv(variable.toLatin1().constData(), "Alpha");
    const auto restore = qScopeGuard([&] {
        if (!variable.isEmpty())
            qunsetenv(variable.toLatin1().constData());
    });
    const QString effective = m_printers.DefaultPrinter();
    const QString before = ReadUserOptions();
    const int alpha = int(m_cups->Jobs(QStringLiteral("Alpha")).size());
    const int gamma = int(m_cups->Jobs(QStringLiteral("Gamma")).size());
    const int beta = int(m_cups->Jobs(QStringLiteral("Beta")).size());

    OpenWindow();
    ChoosePrinter(QStringLiteral("Beta"));
    Print({m_spreadsheets[0], m_spreadsheets[1]});
    QVERIFY2(MessageTexts() == QStringList{QStringLiteral("Done.")},
             qPrintable(MessageTexts().join(QLatin1Char('|'))));
    QVERIFY(m_cups->WaitForJobs(QStringLiteral("Beta"), beta + 2, 60000));
    QCOMPARE(m_cups->Jobs(QStringLiteral("Alpha")).size(), alpha);
    QCOMPARE(m_cups->Jobs(QStringLiteral("Gamma")).size(), gamma);
    QCOMPARE(ReadUserOptions(), before);
    // A user without an options file still has none (nor one left empty: CUPS reads both alike).
    QCOMPARE(UserOptionsExist(), !options.isEmpty());
    QCOMPARE(m_printers.DefaultPrinter(), effective);
    if (!variable.isEmpty())
        QCOMPARE(qgetenv(variable.toLatin1().constData()), QByteArray("Alpha"));

    // A second run on the printer lpoptions names prints there, not where the first run did.
    m_form.reset();
    m_dialogs.messages.clear();
    OpenWindow();
    ChoosePrinter(QStringLiteral("Gamma"));
    Print({m_spreadsheets[2]});
    QVERIFY2(MessageTexts() == QStringList{QStringLiteral("Done.")},
             qPrintable(MessageTexts().join(QLatin1Char('|'))));
    QVERIFY(m_cups->WaitForJobs(QStringLiteral("Gamma"), gamma + 1, 60000));
    QVERIFY(JobTexts(QStringLiteral("Gamma")).last().contains(m_markers[2]));
    QCOMPARE(m_cups->Jobs(QStringLiteral("Beta")).size(), beta + 2);
    QCOMPARE(ReadUserOptions(), before);
    QCOMPARE(UserOptionsExist(), !options.isEmpty());
}

// The queue stops taking jobs after the first file: the later files are reported by name with
// what CUPS says, the first prints, and the default comes back.
// A printer paused with a reason (cupsdisable -r) keeps the file's job: the run says nothing,
// and its record says the job waits, with what CUPS says of the printer.
void PrintTest::jobOnAPausedPrinterIsRecordedWaiting()
{
    const auto cups = [](const QString& program, const QStringList& arguments) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(program, arguments);
        return process.waitForFinished(30000) && process.exitCode() == 0;
    };
    QVERIFY(cups(QStringLiteral("cupsdisable"),
                 {QStringLiteral("-r"), QStringLiteral("Out of toner"), QStringLiteral("Beta")}));
    const int before = int(m_cups->Jobs(QStringLiteral("Beta")).size());
    const auto resume = qScopeGuard([&] {
        cups(QStringLiteral("cupsenable"), {QStringLiteral("Beta")});
        m_cups->WaitForJobs(QStringLiteral("Beta"), before + 1, 60000);
    });
    m_records.kept.clear();
    OpenWindow();
    ChoosePrinter(QStringLiteral("Beta"));
    Print({m_spreadsheets[0]});
    QVERIFY2(MessageTexts() == QStringList{QStringLiteral("Done.")},
             qPrintable(MessageTexts().join(QLatin1Char('|'))));
    QCOMPARE(m_records.kept.size(), 1);
    const QString line = m_records.kept.first().value(1);
    QVERIFY2(line.section(QLatin1Char('\t'), 3, 3) ==
                 QStringLiteral("waiting (paused: Out of toner)"),
             qPrintable(line));
}

void PrintTest::queueThatStopsTakingJobsMidRun()
{
    const int before = int(m_cups->Jobs(QStringLiteral("Beta")).size());
    OpenWindow();
    ChoosePrinter(QStringLiteral("Beta"));
    // The first file's job is with CUPS once its print request is back.
    m_sleeper.onSleep = [&](int wait) {
        if (wait != 1)
            return;
        QVERIFY(m_cups->WaitForJobs(QStringLiteral("Beta"), before + 1, 60000));
        QVERIFY(m_cups->SetAccepting(QStringLiteral("Beta"), false).isEmpty());
    };
    const auto accept = qScopeGuard([this] { m_cups->SetAccepting(QStringLiteral("Beta"), true); });
    Print(m_spreadsheets);
    const QStringList texts = MessageTexts();
    QVERIFY2(texts.size() == 3, qPrintable(texts.join(QLatin1Char('|'))));
    for (int i = 0; i < 2; ++i)
        QVERIFY2(texts[i].startsWith(QStringLiteral("The file was not printed: %1 (the printer "
                                                    "Beta does not accept jobs (out of paper))")
                                         .arg(m_spreadsheets[i + 1])),
                 qPrintable(texts[i]));
    QCOMPARE(texts.last(), QStringLiteral("Done."));
    QVERIFY(m_cups->WaitForJobs(QStringLiteral("Beta"), before + 1, 60000));
    QTest::qWait(1000);
    QCOMPARE(m_cups->Jobs(QStringLiteral("Beta")).size(), before + 1);
    QVERIFY(JobTexts(QStringLiteral("Beta")).last().contains(m_markers[0]));
    QCOMPARE(m_printers.UserDefaultPrinter(), QStringLiteral("Alpha"));
}

// A queue added after the office started is one the office cannot print on: for a name it does
// not know it would print on its own default instead. Nothing prints anywhere; each file is
// reported.
void PrintTest::queueTheOfficeDoesNotKnowPrintsNowhere()
{
    QVERIFY(m_automation->CreateObject(QStringLiteral("com.sun.star.ServiceManager")));
    m_cups->AddQueue(QStringLiteral("Late"));
    const int alpha = int(m_cups->Jobs(QStringLiteral("Alpha")).size());
    OpenWindow();
    ChoosePrinter(QStringLiteral("Late"));
    Print({m_spreadsheets[0]});
    QVERIFY2(m_dialogs.messages.size() == 2,
             qPrintable(MessageTexts().join(QStringLiteral(" | "))));
    QVERIFY2(m_dialogs.messages.first().text.startsWith(
                 QStringLiteral("The file was not printed: %1 (the office cannot print on the "
                                "printer Late)")
                     .arg(m_spreadsheets[0])),
             qPrintable(m_dialogs.messages.first().text));
    QTest::qWait(2000);
    QVERIFY(m_cups->Jobs(QStringLiteral("Late")).isEmpty());
    QCOMPARE(m_cups->Jobs(QStringLiteral("Alpha")).size(), alpha);
    m_cups->RemoveQueue(QStringLiteral("Late"));
}

void PrintTest::cupsStoppedDuringRunIsReported()
{
    const int before = int(m_cups->Jobs(QStringLiteral("Beta")).size());
    OpenWindow();
    ChoosePrinter(QStringLiteral("Beta"));
    // The first file goes out; then the print service goes away.
    WhenFirstFileIsOut(before, [this] { m_cups->Stop(); });
    Print(m_spreadsheets);
    QCOMPARE(m_sleeper.waits.size(), 3);
    // Each file after the first is reported by name; the run ends as always.
    const QStringList texts = MessageTexts();
    QVERIFY2(texts.size() == 3, qPrintable(texts.join(QLatin1Char('|'))));
    // The second file's job was with CUPS when it stopped, and it may well print once CUPS is
    // back: what became of either, only CUPS could say.
    for (int i = 0; i < 2; ++i) {
        QVERIFY2(texts[i].startsWith(QStringLiteral("The file may not have been printed: %1 (The "
                                                    "printing service (CUPS) cannot be reached: ")
                                         .arg(m_spreadsheets[i + 1])),
                 qPrintable(texts[i]));
        QVERIFY(texts[i].contains(QStringLiteral("PushButton2_Click at line 136")));
    }
    QCOMPARE(texts.last(), QStringLiteral("Done."));
    auto* bar = m_form->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    QVERIFY(bar);
    QCOMPARE(bar->value(), 0);
    // The user's own default is back, though the print service is away.
    QCOMPARE(m_printers.UserDefaultPrinter(), QStringLiteral("Alpha"));
    QVERIFY(m_journal->LeftByEndedCopies().isEmpty());
    QVERIFY(m_journal->OfRunningCopies().isEmpty());
}

void PrintTest::stoppedCupsIsReportedAtStartUp()
{
    m_cups->Stop();
    OpenWindow();
    QVERIFY2(m_dialogs.messages.size() == 1,
             qPrintable(MessageTexts().join(QStringLiteral(" | "))));
    const QString text = m_dialogs.messages.first().text;
    QVERIFY2(text.startsWith(QStringLiteral("The printing service (CUPS) cannot be reached: ")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Form_Load at line 132")), qPrintable(text));
    QCOMPARE(m_form->findChild<QComboBox*>(QStringLiteral("Combo1"))->count(), 0);
    QVERIFY(m_form->isVisible());
}

// The user's printer options cannot be read (a folder stands in place of the file): start-up
// says so at the printer list and leaves it empty, and a run then prints nowhere, switches no
// default, and says why for each file.
void PrintTest::unreadableUserOptionsAreReportedAtStartUp()
{
    const QString options = QDir::homePath() + QStringLiteral("/.cups/lpoptions");
    QFile::rename(options, options + QStringLiteral(".kept"));
    QVERIFY(QDir().mkpath(options));
    const auto restore = qScopeGuard([&] {
        QDir(options).removeRecursively();
        QFile::rename(options + QStringLiteral(".kept"), options);
    });
    OpenWindow();
    QStringList texts = MessageTexts();
    QVERIFY2(texts.size() == 1, qPrintable(texts.join(QStringLiteral(" | "))));
    QVERIFY2(texts.first().startsWith(options + QStringLiteral(": ")) &&
                 texts.first().contains(QStringLiteral("Form_Load at line 132")),
             qPrintable(texts.first()));
    QCOMPARE(m_form->findChild<QComboBox*>(QStringLiteral("Combo1"))->count(), 0);

    const int before = int(m_cups->Jobs(QStringLiteral("Alpha")).size());
    m_dialogs.messages.clear();
    Print({m_spreadsheets[0]});
    texts = MessageTexts();
    QVERIFY2(texts.size() == 3, qPrintable(texts.join(QStringLiteral(" | "))));
    QVERIFY2(texts[0].startsWith(QStringLiteral("Error No: ")) &&
                 texts[0].contains(QStringLiteral("Has occured in modPrinters.GetDefaultPrinter")),
             qPrintable(texts[0]));
    QVERIFY2(texts[1].startsWith(QStringLiteral("The file was not printed: %1 (no printer is "
                                                "chosen)")
                                     .arg(m_spreadsheets[0])),
             qPrintable(texts[1]));
    QCOMPARE(texts[2], QStringLiteral("Done."));
    QVERIFY(QFileInfo(options).isDir());
    QCOMPARE(int(m_cups->Jobs(QStringLiteral("Alpha")).size()), before);
}

QTEST_MAIN(PrintTest)
#include "test_print.moc"
