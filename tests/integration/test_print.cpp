#include "fakes/FakeDesktop.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakePointerPosition.h"
#include "fakes/FakeSettingsStore.h"
#include "fakes/FakeSleeper.h"
#include "helpers/CupsHarness.h"
#include "helpers/OfficeProcesses.h"
#include "helpers/Spreadsheets.h"
#include "platform/Failure.h"
#include "platform/ListView.h"
#include "platform/cups/CupsPrinters.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/qt/QtEventPump.h"
#include "platform/uno/ModuleAutomation.h"
#include "shell/window/Form1.h"

#include <QComboBox>
#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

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

} // namespace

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
    void officeKilledDuringRunIsStartedAgain();
    void documentWithItsOwnPrinterPrintsOnTheChosenOne();
    void fileLockedByAnotherUserPrints();
    void otherSpreadsheetFormatsPrint();
    void defaultPrinterAsCupsPicksIt();
    void cupsStoppedDuringRunStillEndsTheRun();
    void stoppedCupsIsReportedAtStartUp();

private:
    void OpenWindow();
    void ChoosePrinter(const QString& name);
    void Print(const QStringList& files);
    QStringList JobTexts(const QString& queue) const;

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
    FakeDesktop m_desktop;
    QtEventPump m_events;
    FakeSleeper m_sleeper;
    FakePointerPosition m_pointer;
    std::unique_ptr<Form1> m_form;
};

void PrintTest::initTestCase()
{
    m_cups.emplace();
    const QString started = m_cups->Start();
    QVERIFY2(started.isEmpty(), qPrintable(started));
    m_cups->AddQueue(QStringLiteral("Alpha"));
    m_cups->AddQueue(QStringLiteral("Beta"));
    m_cups->SetDefault(QStringLiteral("Alpha"));
    QCOMPARE(m_printers.InstalledPrinters(),
             QStringList({QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    QCOMPARE(m_printers.DefaultPrinter(), QStringLiteral("Alpha"));

    UnoOptions options = DefaultUnoOptions();
    options.profileFolder = m_files.filePath(QStringLiteral("profile"));
    options.pipeName = QStringLiteral("dravenholt-print-test-%1").arg(::getpid());
    m_pipe = options.pipeName;
    options.systemDefaultPrinter = [this] { return m_printers.DefaultPrinter(); };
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
    m_form = std::make_unique<Form1>(Form1Services{m_settings, m_dialogs, m_fileSystem, m_desktop,
                                                   m_events, *m_automation, m_printers, m_sleeper,
                                                   m_pointer, m_files.path()});
    m_form->Form_Load();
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
    const QStringList order{m_spreadsheets[2], m_spreadsheets[0], m_spreadsheets[1]};
    Print(order);

    QVERIFY(m_cups->WaitForJobs(QStringLiteral("Beta"), 3, 60000));
    const QStringList texts = JobTexts(QStringLiteral("Beta"));
    QCOMPARE(texts.size(), 3);
    QVERIFY2(texts[0].contains(m_markers[2]), qPrintable(texts[0]));
    QVERIFY2(texts[1].contains(m_markers[0]), qPrintable(texts[1]));
    QVERIFY2(texts[2].contains(m_markers[1]), qPrintable(texts[2]));
    QVERIFY(m_cups->Jobs(QStringLiteral("Alpha")).isEmpty());
    QCOMPARE(m_printers.DefaultPrinter(), QStringLiteral("Alpha"));
    QCOMPARE(m_sleeper.waits, QList<int>(3, 5000));
    QCOMPARE(m_dialogs.messages.size(), 1);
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
    QCOMPARE(texts.size(), expected);
    QVERIFY(texts.first().contains(m_markers[0]));
    QVERIFY(texts.last().contains(m_markers[2]));
    if (blankPage)
        QCOMPARE(texts[1], QString());
    QStringList reported;
    for (const auto& message : m_dialogs.messages)
        reported << message.text.section(QStringLiteral(" at line "), 1)
                        .section(QStringLiteral("\r\r"), 0, 0);
    // The office may refuse the load itself or hand back no document; either way the steps
    // that need the document report, and the print request has no frame to go to.
    if (!blankPage)
        QVERIFY2(reported.contains(QStringLiteral("128")) &&
                     reported.contains(QStringLiteral("136")),
                 qPrintable(reported.join(QLatin1Char(','))));
    QCOMPARE(m_dialogs.messages.last().text, QStringLiteral("Done."));
    QCOMPARE(m_printers.DefaultPrinter(), QStringLiteral("Alpha"));
}

void PrintTest::officeKilledDuringRunIsStartedAgain()
{
    const int before = int(m_cups->Jobs(QStringLiteral("Beta")).size());
    OpenWindow();
    ChoosePrinter(QStringLiteral("Beta"));
    // During the wait after the first print request the office dies.
    m_sleeper.onSleep = [this](int wait) {
        if (wait == 1) {
            for (pid_t pid : OfficeProcessesOnPipe(m_pipe))
                ::kill(pid, SIGKILL);
            QTRY_VERIFY_WITH_TIMEOUT(OfficeProcessesOnPipe(m_pipe).isEmpty(), 10000);
        }
    };
    Print({m_spreadsheets[0], m_spreadsheets[1], m_spreadsheets[2]});

    // The first file's close is reported; the next files go to a new office and print.
    QCOMPARE(m_dialogs.messages.last().text, QStringLiteral("Done."));
    QStringList reported;
    for (const auto& message : m_dialogs.messages)
        reported << message.text.section(QStringLiteral(" at line "), 1)
                        .section(QStringLiteral("\r\r"), 0, 0);
    QVERIFY2(reported.contains(QStringLiteral("140")), qPrintable(reported.join(QLatin1Char(','))));
    QVERIFY(m_cups->WaitForJobs(QStringLiteral("Beta"), before + 2, 60000));
    const QStringList texts = JobTexts(QStringLiteral("Beta")).mid(before);
    QVERIFY(texts.last().contains(m_markers[2]));
    QVERIFY(texts.at(texts.size() - 2).contains(m_markers[1]));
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
    QCOMPARE(m_dialogs.messages.size(), 1); // "Done."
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
    QCOMPARE(texts.size(), files.size());
    for (qsizetype i = 0; i < files.size(); ++i)
        QVERIFY2(texts[i].contains(markers[i]),
                 qPrintable(files[i] + QStringLiteral(": ") + texts[i]));
    QCOMPARE(m_dialogs.messages.size(), 1); // "Done."
}

void PrintTest::defaultPrinterAsCupsPicksIt()
{
    m_cups->AddQueue(QStringLiteral("Gamma"));
    m_cups->SetDefault(QStringLiteral("Gamma"));
    QCOMPARE(m_printers.DefaultPrinter(), QStringLiteral("Gamma"));
    qputenv("LPDEST", "Beta");
    const QString fromEnvironment = m_printers.DefaultPrinter();
    qunsetenv("LPDEST");
    QCOMPARE(fromEnvironment, QStringLiteral("Beta"));
    // The user's lpoptions still names the removed queue: no default, and no failure.
    m_cups->RemoveQueue(QStringLiteral("Gamma"));
    QCOMPARE(m_printers.DefaultPrinter(), QString());
    QVERIFY(!m_printers.InstalledPrinters().contains(QStringLiteral("Gamma")));
}

void PrintTest::cupsStoppedDuringRunStillEndsTheRun()
{
    const int before = int(m_cups->Jobs(QStringLiteral("Beta")).size());
    OpenWindow();
    ChoosePrinter(QStringLiteral("Beta"));
    // The first file goes out; then the print service goes away.
    m_sleeper.onSleep = [this, before](int) {
        if (m_sleeper.waits.size() == 1) {
            QVERIFY(m_cups->WaitForJobs(QStringLiteral("Beta"), before + 1, 60000));
            m_cups->Stop();
        }
    };
    // Nothing can tell the office's lost jobs (it prints without an answer); the run must
    // still go through its files and end as always, without hanging on the missing service.
    Print(m_spreadsheets);
    QCOMPARE(m_sleeper.waits.size(), 3);
    QCOMPARE(m_dialogs.messages.last().text, QStringLiteral("Done."));
    auto* bar = m_form->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    QVERIFY(bar);
    QCOMPARE(bar->value(), 0);
}

void PrintTest::stoppedCupsIsReportedAtStartUp()
{
    m_cups->Stop();
    OpenWindow();
    QCOMPARE(m_dialogs.messages.size(), 1);
    const QString text = m_dialogs.messages.first().text;
    QVERIFY2(text.startsWith(QStringLiteral("The printing service (CUPS) cannot be reached: ")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Form_Load at line 132")), qPrintable(text));
    QCOMPARE(m_form->findChild<QComboBox*>(QStringLiteral("Combo1"))->count(), 0);
    QVERIFY(m_form->isVisible());
}

QTEST_MAIN(PrintTest)
#include "test_print.moc"
