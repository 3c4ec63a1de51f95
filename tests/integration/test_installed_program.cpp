#include "helpers/CupsHarness.h"
#include "helpers/PdfText.h"
#include "helpers/ProgramDriver.h"
#include "helpers/Spreadsheets.h"
#include "helpers/TestWorkbooks.h"
#include "helpers/ThreadStates.h"
#include "helpers/WindowPoints.h"
#include "platform/cups/CupsPrinters.h"
#include "platform/uno/ModuleAutomation.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <optional>

#include <signal.h>

using namespace dravenholt;
using namespace dravenholt::testing;

// The installed program, started as its own process on an X server and worked with the
// pointer and the keyboard as a user would (xdotool), printing onto a private cupsd.
class InstalledProgramTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void typicalRun();
    void commandLineIsIgnored();
    void twoCopiesPrintAtOnce();
    void killedDuringRunPutsDefaultBackAtNextStart();
    void terminatedDuringAStuckLoadEndsAtOnce();
    void closeBoxDuringARunEndsIt_data();
    void slowOfficeIsWaitedFor();
    void closeBoxDuringARunEndsIt();
    void officeHiddenAsksAndEnds_data();
    void officeHiddenAsksAndEnds();

private:
    void Start(QProcess& program, const QStringList& arguments = {}) const;
    // Started, and its window shown and moved to at.
    bool OpenMainWindow(QProcess& program, QPoint at, TopWindow& main);
    // The samples added; the offer to open their folder declined with Escape.
    bool LoadSamples(const QProcess& program, const TopWindow& main);
    // The file typed into the file chooser, Beta picked, and "Start Printing".
    bool PrintOnBeta(const QProcess& program, const TopWindow& main, const QString& file);
    // "Add All Calc Files In Folder" with the offered extension, until the list shows rows.
    bool AddFolder(const QProcess& program, const TopWindow& main, const QString& folder, int rows);
    // keys: pressed in the printer list's popup: "Home Down" picks the second printer, index
    // its position, which the program then keeps in its settings.
    bool ChoosePrinter(const TopWindow& main, const QStringList& keys, int index);
    // Until the main thread of the program sleeps in the fixed wait after a file's print
    // request, the one place it sleeps; ready holds when it was first seen there.
    bool WaitForFixedWait(const QProcess& program, QElapsedTimer& ready);
    // Until an office process of the profile waits in opening the FIFO of StuckWorkbook.
    bool WaitForStuckLoad(const QString& profile);
    QString JobsFolder(const QString& queue) const;
    QStringList JobTexts(const QString& queue, int from) const;
    // The processes whose command line names the program's private office profile.
    QStringList ProcessesOfProfile(const QString& profile) const;
    QString WindowType(const TopWindow& window) const;

    std::optional<CupsHarness> m_cups;
    QTemporaryDir m_dir;
    QString m_prefix;
    ProgramDriver m_driver;
    QProcess m_program;
};

QString InstalledProgramTest::WindowType(const TopWindow& window) const
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window.id),
                                          QStringLiteral("_NET_WM_WINDOW_TYPE")});
    xprop.waitForFinished(10000);
    return QString::fromUtf8(xprop.readAllStandardOutput()).section(QLatin1Char('='), 1).trimmed();
}

void InstalledProgramTest::Start(QProcess& program, const QStringList& arguments) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(m_dir.path());
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(m_prefix + QStringLiteral("/bin/dravenholt"), arguments);
}

bool InstalledProgramTest::OpenMainWindow(QProcess& program, QPoint at, TopWindow& main)
{
    Start(program);
    if (!program.waitForStarted(10000)) {
        qWarning("the program did not start: %s", qPrintable(program.errorString()));
        return false;
    }
    // Side by side: with no window manager the pointer reaches the window on top.
    return m_driver.WaitForWindow(QStringLiteral("^Dravenholt$"), program.processId(), 60000,
                                  main) &&
           m_driver.Move(main, at);
}

bool InstalledProgramTest::LoadSamples(const QProcess& program, const TopWindow& main)
{
    TopWindow question;
    return m_driver.Click(main, SamplesButton) &&
           m_driver.WaitForWindow(QStringLiteral("^Dravenholt$"), program.processId(), 10000,
                                  question) &&
           m_driver.Answer(question, QStringLiteral("Escape"));
}

bool InstalledProgramTest::PrintOnBeta(const QProcess& program, const TopWindow& main,
                                       const QString& file)
{
    TopWindow chooser;
    return m_driver.Click(main, AddFilesButton) &&
           m_driver.WaitForWindow(QStringLiteral("^Add File\\(s\\)"), program.processId(), 10000,
                                  chooser) &&
           m_driver.Type(chooser, file) && m_driver.Answer(chooser, QStringLiteral("Return")) &&
           ChoosePrinter(main, {QStringLiteral("Home"), QStringLiteral("Down")}, 1) && // Beta
           m_driver.Click(main, StartButton);
}

bool InstalledProgramTest::AddFolder(const QProcess& program, const TopWindow& main,
                                     const QString& folder, int rows)
{
    TopWindow prompt;
    TopWindow chooser;
    // The folder's files are in the list once the scan is over: a click that came during it
    // would be handled amid the scan.
    return m_driver.Click(main, AddFolderButton) &&
           m_driver.WaitForWindow(QStringLiteral("^Dravenholt$"), program.processId(), 10000,
                                  prompt) &&
           m_driver.Answer(prompt, QStringLiteral("Return")) &&
           m_driver.WaitForWindow(QStringLiteral("^Please select folder:"), program.processId(),
                                  10000, chooser) &&
           m_driver.Type(chooser, folder) && m_driver.Answer(chooser, QStringLiteral("Return")) &&
           m_driver.WaitForRows(main, ListRows, rows, 30000);
}

bool InstalledProgramTest::ChoosePrinter(const TopWindow& main, const QStringList& keys, int index)
{
    const QString settings = m_dir.filePath(QStringLiteral("config/Kestrivel.conf"));
    return m_driver.ChooseInList(main, PrinterList, keys) &&
           m_driver.WaitFor(
               QStringLiteral("the choice of printer %1 kept in %2").arg(index).arg(settings),
               10000, [&](QString& seen) {
                   seen = QSettings(settings, QSettings::IniFormat)
                              .value(QStringLiteral("Dravenholt/Combo1"))
                              .toString();
                   return seen == QString::number(index);
               });
}

bool InstalledProgramTest::WaitForFixedWait(const QProcess& program, QElapsedTimer& ready)
{
    const qint64 pid = program.processId();
    const bool waiting = m_driver.WaitFor(
        QStringLiteral("the program's main thread in its fixed wait"), 60000,
        [&](QString& seen) {
            seen = WaitChannel(pid, pid);
            return seen == QStringLiteral("hrtimer_nanosleep") ||
                   seen == QStringLiteral("do_nanosleep");
        },
        10);
    ready.start();
    return waiting;
}

bool InstalledProgramTest::WaitForStuckLoad(const QString& profile)
{
    return m_driver.WaitFor(
        QStringLiteral("an office process of %1 stuck opening the FIFO").arg(profile), 120000,
        [&](QString& seen) {
            seen.clear();
            for (const QString& process : ProcessesOfProfile(profile)) {
                const QStringList channels =
                    WaitChannels(process.section(QLatin1Char(' '), 0, 0).toLongLong());
                seen += process.left(40) + QStringLiteral(": ") + channels.join(u',') +
                        QStringLiteral("; ");
                for (const QString& channel : channels) {
                    if (channel.endsWith(QStringLiteral(" wait_for_partner")))
                        return true;
                }
            }
            return false;
        });
}

QStringList InstalledProgramTest::ProcessesOfProfile(const QString& profile) const
{
    const QByteArray wanted =
        QFile::encodeName(m_dir.filePath(QStringLiteral("cache/dravenholt/") + profile));
    QStringList found;
    for (const QString& entry :
         QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = cmdline.readAll();
        if (line.contains(wanted))
            found << entry + QLatin1Char(' ') + QString::fromLocal8Bit(line.left(80));
    }
    return found;
}

QString InstalledProgramTest::JobsFolder(const QString& queue) const
{
    return m_cups->Folder() + QStringLiteral("/queues/") + queue;
}

QStringList InstalledProgramTest::JobTexts(const QString& queue, int from) const
{
    QStringList texts;
    for (const auto& job : m_cups->Jobs(queue).mid(from))
        texts << PdfText(job.dataFile).simplified();
    return texts;
}

void InstalledProgramTest::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "needs an X server (run under xvfb-run)");
    m_cups.emplace();
    QVERIFY2(m_cups->Start().isEmpty(), "no private cupsd");
    m_cups->AddQueue(QStringLiteral("Alpha"));
    m_cups->AddQueue(QStringLiteral("Beta"));
    m_cups->AddQueue(QStringLiteral("Gamma"));
    m_cups->SetDefault(QStringLiteral("Alpha"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("cache"))));

    // The program as a package installed it (DRAVENHOLT_TEST_PREFIX=/usr), or else this build
    // installed under a temporary prefix.
    m_prefix = qEnvironmentVariable("DRAVENHOLT_TEST_PREFIX");
    if (m_prefix.isEmpty()) {
        QProcess install;
        m_prefix = m_dir.filePath(QStringLiteral("prefix"));
        install.start(QStringLiteral("cmake"),
                      {QStringLiteral("--install"), QStringLiteral(DRAVENHOLT_BUILD_DIR),
                       QStringLiteral("--prefix"), m_prefix});
        QVERIFY(install.waitForFinished(120000) && install.exitCode() == 0);
    }
    QVERIFY2(QFileInfo(m_prefix + QStringLiteral("/bin/dravenholt")).isExecutable(),
             qPrintable(m_prefix + QStringLiteral("/bin/dravenholt is not there")));

    UnoOptions maker = DefaultUnoOptions();
    maker.profileFolder = m_dir.filePath(QStringLiteral("maker-profile"));
    maker.pipeName = QStringLiteral("dravenholt-maker-%1").arg(QCoreApplication::applicationPid());
    ModuleAutomation office(m_prefix + QStringLiteral("/lib/dravenholt/dravenholt-uno.so"), maker);
    MakeSpreadsheet(office, m_dir.filePath(QStringLiteral("My Files/Budget.ods")),
                    QStringLiteral("MARKER-BUDGET"));
    MakeSpreadsheet(office, m_dir.filePath(QStringLiteral("Reports/2026/March.ods")),
                    QStringLiteral("MARKER-MARCH"));
    MakeSpreadsheet(office, m_dir.filePath(QStringLiteral("Reports/April.ods")),
                    QStringLiteral("MARKER-APRIL"));
    for (const char* name : {"One", "Two", "Three"})
        MakeSpreadsheet(office,
                        m_dir.filePath(QStringLiteral("Extra/%1.ods").arg(QLatin1String(name))),
                        QStringLiteral("MARKER-%1").arg(QString::fromLatin1(name).toUpper()));
}

void InstalledProgramTest::cleanup()
{
    const auto next = qScopeGuard([&] { m_driver.ClearFailure(); });
    if (!QTest::currentTestFailed())
        return;
    // What the screen showed when the test failed, beside the test's output.
    const QString shot =
        QDir::current().filePath(QStringLiteral("test_installed_program-%1.png")
                                     .arg(QString::fromLatin1(QTest::currentTestFunction())));
    const QString saved = m_driver.SaveFailureScreen(shot);
    qInfo("the windows shown: %s; the screen: %s", qPrintable(m_driver.DescribeShown()),
          qPrintable(saved.isEmpty() ? shot : saved));
}

void InstalledProgramTest::cleanupTestCase()
{
    if (m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished(10000);
    }
    m_cups.reset();
}

void InstalledProgramTest::typicalRun()
{
    QVERIFY2(m_driver.Display().Error().isEmpty(), qPrintable(m_driver.Display().Error()));
    Start(m_program);
    QVERIFY(m_program.waitForStarted(10000));
    const qint64 pid = m_program.processId();

    TopWindow main;
    DRIVE(m_driver.WaitForWindow(QStringLiteral("^Dravenholt$"), pid, 60000, main));

    // The samples; the offer to open their folder is declined with Escape.
    DRIVE(m_driver.Click(main, SamplesButton));
    TopWindow question;
    DRIVE(m_driver.WaitForWindow(QStringLiteral("^Dravenholt$"), pid, 10000, question));
    DRIVE(m_driver.Answer(question, QStringLiteral("Escape")));
    DRIVE(m_driver.WaitForRows(main, ListRows, 3, 10000));

    // One file typed into the file chooser.
    DRIVE(m_driver.Click(main, AddFilesButton));
    TopWindow chooser;
    DRIVE(m_driver.WaitForWindow(QStringLiteral("^Add File\\(s\\) - Hold Ctrl"), pid, 10000,
                                 chooser));
    DRIVE(m_driver.Type(chooser, m_dir.filePath(QStringLiteral("My Files/Budget.ods"))));
    DRIVE(m_driver.Answer(chooser, QStringLiteral("Return")));
    DRIVE(m_driver.WaitForRows(main, ListRows, 4, 10000));

    // A folder through "Add All Calc Files In Folder", accepting the offered "ods".
    DRIVE(AddFolder(m_program, main, m_dir.filePath(QStringLiteral("Reports")), 6));

    // The budget (fourth row) moved up to the top: first row clicked, Down three times, then
    // Move Up three times.
    DRIVE(m_driver.Click(main, FirstRow));
    DRIVE(m_driver.Keys(main,
                        {QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down")}));
    for (int i = 0; i < 3; ++i)
        DRIVE(m_driver.Click(main, MoveUpButton));

    // The second printer, from the list under "Select Printer".
    DRIVE(ChoosePrinter(main, {QStringLiteral("Down")}, 1));

    DRIVE(m_driver.Click(main, StartButton));
    TopWindow done;
    DRIVE(m_driver.WaitForWindow(QStringLiteral("^Dravenholt$"), pid, 180000, done));
    DRIVE(m_driver.Answer(done, QStringLiteral("Return")));

    DRIVE(m_driver.WaitForJobs(JobsFolder(QStringLiteral("Beta")), 6, 120000));
    const auto jobs = m_cups->Jobs(QStringLiteral("Beta"));
    QCOMPARE(jobs.size(), 6);
    const QStringList inOrder{QStringLiteral("MARKER-BUDGET"),
                              QStringLiteral("Invoice No. 1047"),
                              QStringLiteral("Quarterly Sales Summary 2026"),
                              QStringLiteral("Riverside Line"),
                              QStringLiteral("MARKER-APRIL"),
                              QStringLiteral("MARKER-MARCH")};
    QStringList texts;
    for (const auto& job : jobs)
        texts << PdfText(job.dataFile).simplified();
    for (qsizetype i = 0; i < inOrder.size(); ++i)
        QVERIFY2(texts.at(i).contains(inOrder.at(i)),
                 qPrintable(QStringLiteral("job %1: %2").arg(i).arg(texts.at(i).left(80))));
    QVERIFY(m_cups->Jobs(QStringLiteral("Alpha")).isEmpty());
    QCOMPARE(CupsPrinters().DefaultPrinter(), QStringLiteral("Alpha"));

    // The run's record names each file with its printer and what became of it.
    const QDir runs(QDir::homePath() + QStringLiteral("/.local/state/dravenholt/runs"));
    const QStringList records = runs.entryList({QStringLiteral("run-*.txt")}, QDir::Files);
    QCOMPARE(records.size(), 1);
    QFile record(runs.filePath(records.first()));
    QVERIFY(record.open(QIODevice::ReadOnly));
    const QStringList lines =
        QString::fromUtf8(record.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(lines.size() == 7, qPrintable(lines.join(QLatin1Char('\n'))));
    QVERIFY2(lines[1].section(QLatin1Char('\t'), 1, 2) ==
                 m_dir.filePath(QStringLiteral("My Files/Budget.ods")) + QStringLiteral("\tBeta"),
             qPrintable(lines[1]));
    for (const QString& line : lines.mid(1)) {
        const QString outcome = line.section(QLatin1Char('\t'), 3, 3);
        QVERIFY2(QStringList({QStringLiteral("printed"), QStringLiteral("printing"),
                              QStringLiteral("queued")})
                         .contains(outcome) &&
                     line.section(QLatin1Char('\t'), 4).startsWith(QStringLiteral("job ")),
                 qPrintable(line));
    }

    // Ended as a logout ends it: cleanly.
    m_program.terminate();
    DRIVE(m_driver.WaitForEnd(m_program, QStringLiteral("the program, told to end"), 30000));
    QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program.exitCode(), 0);
}

// The program has no command line: Qt's own options do not reach Qt either (here one that would
// take the window off the screen), while the environment's choice of platform still counts.
void InstalledProgramTest::commandLineIsIgnored()
{
    m_driver.Forget();
    QProcess program;
    Start(program, {QStringLiteral("-platform"), QStringLiteral("offscreen"),
                    QStringLiteral("-stylesheet"), m_dir.filePath(QStringLiteral("red.qss"))});
    QVERIFY(program.waitForStarted(10000));
    TopWindow main;
    QVERIFY2(
        m_driver.WaitForWindow(QStringLiteral("^Dravenholt$"), program.processId(), 60000, main),
        qPrintable(QStringLiteral("the window did not show on the screen: ") + m_driver.Failure()));
    program.terminate();
    DRIVE(m_driver.WaitForEnd(program, QStringLiteral("the program, told to end"), 30000));
    QCOMPARE(program.exitCode(), 0);
}

// Two copies of the program for one user, each with its office: the second started while the
// first is idle and closed while the first still prints. Both print the samples at the same time
// on different queues, the first three files more (so that it is still at its files when the
// second is done). Each file reaches its own queue, no error shows, and the user's default is
// what it was.
void InstalledProgramTest::twoCopiesPrintAtOnce()
{
    const QStringList samples{QStringLiteral("Invoice No. 1047"),
                              QStringLiteral("Quarterly Sales Summary 2026"),
                              QStringLiteral("Riverside Line")};
    // The folder's files in listing order.
    const QStringList extra{QStringLiteral("MARKER-ONE"), QStringLiteral("MARKER-THREE"),
                            QStringLiteral("MARKER-TWO")};
    for (int round = 1; round <= 3; ++round) {
        m_driver.Forget();
        const int beta = int(m_cups->Jobs(QStringLiteral("Beta")).size());
        const int gamma = int(m_cups->Jobs(QStringLiteral("Gamma")).size());
        QProcess one;
        QProcess two;
        const auto end = qScopeGuard([&] {
            for (QProcess* program : {&one, &two}) {
                if (program->state() != QProcess::NotRunning) {
                    program->kill();
                    program->waitForFinished(10000);
                }
            }
        });
        TopWindow first;
        QVERIFY2(OpenMainWindow(one, {0, 0}, first),
                 qPrintable(QStringLiteral("the first copy did not show its window: ") +
                            m_driver.Failure()));
        DRIVE(LoadSamples(one, first));
        DRIVE(AddFolder(one, first, m_dir.filePath(QStringLiteral("Extra")), 6));
        DRIVE(ChoosePrinter(first, {QStringLiteral("Home"), QStringLiteral("Down")}, 1)); // Beta
        TopWindow second;
        QVERIFY2(OpenMainWindow(two, {640, 0}, second),
                 qPrintable(QStringLiteral("the second copy did not show its window: ") +
                            m_driver.Failure()));
        DRIVE(LoadSamples(two, second));
        DRIVE(ChoosePrinter(second, {QStringLiteral("End")}, 2)); // Gamma

        // Start Printing: the second copy first, the first one once the second has a file out,
        // so that the first is still at its files when the second is done.
        DRIVE(m_driver.Click(second, StartButton));
        DRIVE(m_driver.WaitForJobs(JobsFolder(QStringLiteral("Gamma")), gamma + 1, 60000));
        DRIVE(m_driver.Click(first, StartButton));
        TopWindow secondDone;
        QVERIFY2(
            m_driver.WaitForWindow(QStringLiteral("^Dravenholt$"), two.processId(), 120000,
                                   secondDone),
            qPrintable(QStringLiteral("no \"Done.\" from the second copy: ") + m_driver.Failure()));
        DRIVE(m_driver.Answer(secondDone, QStringLiteral("Return")));
        // Closed while the first copy is still at its files.
        QVERIFY(m_cups->Jobs(QStringLiteral("Beta")).size() < beta + 6);
        two.terminate();
        DRIVE(m_driver.WaitForEnd(two, QStringLiteral("the second copy, told to end"), 30000));
        QCOMPARE(two.exitCode(), 0);

        TopWindow firstDone;
        QVERIFY2(m_driver.WaitForWindow(QStringLiteral("^Dravenholt$"), one.processId(), 120000,
                                        firstDone),
                 qPrintable(QStringLiteral(
                                "no \"Done.\" from the first copy: %1; jobs on Beta %2, Gamma %3")
                                .arg(m_driver.Failure())
                                .arg(m_cups->Jobs(QStringLiteral("Beta")).size() - beta)
                                .arg(m_cups->Jobs(QStringLiteral("Gamma")).size() - gamma)));
        QStringList errors;
        for (const TopWindow& window : m_driver.Display().TopWindows()) {
            if (window.title.contains(
                    QRegularExpression(QStringLiteral("^Application Error$"),
                                       QRegularExpression::CaseInsensitiveOption)))
                errors << window.Describe();
        }
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'|')));
        DRIVE(m_driver.Answer(firstDone, QStringLiteral("Return")));
        one.terminate();
        DRIVE(m_driver.WaitForEnd(one, QStringLiteral("the first copy, told to end"), 30000));
        QCOMPARE(one.exitCode(), 0);

        DRIVE(m_driver.WaitForJobs(JobsFolder(QStringLiteral("Beta")), beta + 6, 60000));
        DRIVE(m_driver.WaitForJobs(JobsFolder(QStringLiteral("Gamma")), gamma + 3, 60000));
        for (const QString& queue : {QStringLiteral("Beta"), QStringLiteral("Gamma")}) {
            const bool isBeta = queue == QStringLiteral("Beta");
            const QStringList texts = JobTexts(queue, isBeta ? beta : gamma);
            const QStringList expected = isBeta ? samples + extra : samples;
            QCOMPARE(texts.size(), expected.size());
            for (int i = 0; i < texts.size(); ++i)
                QVERIFY2(texts[i].contains(expected[i]),
                         qPrintable(QStringLiteral("round %1, %2 job %3: %4")
                                        .arg(round)
                                        .arg(queue)
                                        .arg(i)
                                        .arg(texts[i].left(60))));
        }
        QVERIFY(m_cups->Jobs(QStringLiteral("Alpha")).isEmpty());
        QCOMPARE(CupsPrinters().UserDefaultPrinter(), QStringLiteral("Alpha"));
    }
}

// Killed during the fixed wait after a print request: the user's default stays switched until
// the program starts again, which puts it back before anything else.
void InstalledProgramTest::killedDuringRunPutsDefaultBackAtNextStart()
{
    m_driver.Forget();
    const int beta = int(m_cups->Jobs(QStringLiteral("Beta")).size());
    QProcess program;
    TopWindow main;
    DRIVE(OpenMainWindow(program, {0, 0}, main));
    DRIVE(LoadSamples(program, main));
    DRIVE(ChoosePrinter(main, {QStringLiteral("Home"), QStringLiteral("Down")}, 1)); // Beta
    DRIVE(m_driver.Click(main, StartButton));
    // The first file is out, and the run is in a fixed wait.
    DRIVE(m_driver.WaitForJobs(JobsFolder(QStringLiteral("Beta")), beta + 1, 60000));
    QElapsedTimer waiting;
    DRIVE(WaitForFixedWait(program, waiting));
    QCOMPARE(CupsPrinters().UserDefaultPrinter(), QStringLiteral("Beta"));
    program.kill();
    DRIVE(m_driver.WaitForEnd(program, QStringLiteral("the program, killed"), 10000));
    QCOMPARE(CupsPrinters().UserDefaultPrinter(), QStringLiteral("Beta"));
    // Nothing of its office is left running either.
    DRIVE(m_driver.WaitFor(QStringLiteral("no office process left"), 20000, [&](QString& seen) {
        seen = ProcessesOfProfile(QStringLiteral("office-1")).join(u'|');
        return seen.isEmpty();
    }));

    m_driver.Forget();
    QProcess again;
    TopWindow window;
    DRIVE(OpenMainWindow(again, {0, 0}, window));
    QCOMPARE(CupsPrinters().UserDefaultPrinter(), QStringLiteral("Alpha"));
    QCOMPARE(CupsPrinters().DefaultPrinter(), QStringLiteral("Alpha"));
    const QDir state(QDir::homePath() + QStringLiteral("/.local/state/dravenholt"));
    QVERIFY2(state.entryList({QStringLiteral("*.default-printer")}, QDir::Files).isEmpty(),
             qPrintable(state.entryList().join(QLatin1Char(' '))));
    again.terminate();
    DRIVE(m_driver.WaitForEnd(again, QStringLiteral("the program, told to end"), 30000));
}

// Told to end (as a logout does) while the office is stuck in loading a file, the program ends
// within seconds, nothing of its office is left, and the default printer is back.
void InstalledProgramTest::terminatedDuringAStuckLoadEndsAtOnce()
{
    const QString stuck = StuckWorkbook(m_dir.path());
    QVERIFY(!stuck.isEmpty());

    m_driver.Forget();
    QProcess program;
    TopWindow main;
    DRIVE(OpenMainWindow(program, {0, 0}, main));
    DRIVE(PrintOnBeta(program, main, stuck));
    DRIVE(WaitForStuckLoad(QStringLiteral("office-1")));
    QCOMPARE(CupsPrinters().UserDefaultPrinter(), QStringLiteral("Beta"));
    QVERIFY(!ProcessesOfProfile(QStringLiteral("office-1")).isEmpty());

    QElapsedTimer clock;
    clock.start();
    program.terminate();
    QVERIFY2(program.waitForFinished(10000),
             qPrintable(QStringLiteral("the program did not end in 10 s; it shows: ") +
                        m_driver.DescribeShown(program.processId())));
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(ProcessesOfProfile(QStringLiteral("office-1")).isEmpty());
    QCOMPARE(CupsPrinters().UserDefaultPrinter(), QStringLiteral("Alpha"));
}

void InstalledProgramTest::closeBoxDuringARunEndsIt_data()
{
    QTest::addColumn<bool>("stuck"); // else the close comes in the last file's fixed wait
    QTest::addColumn<QString>("outcome");
    QTest::newRow("the office stuck in a load")
        << true << QStringLiteral("not printed: the run was stopped");
    // "Done." would come next.
    QTest::newRow("the last file's wait") << false << QString();
}

// The close box, as a window manager sends it, clicked during a run: the program ends within
// seconds, nothing of its office is left, the default printer is back, and no box shows for the
// run, whatever would have come next.
void InstalledProgramTest::closeBoxDuringARunEndsIt()
{
    QFETCH(bool, stuck);
    QFETCH(QString, outcome);
    const QString file =
        stuck ? StuckWorkbook(m_dir.path()) : m_dir.filePath(QStringLiteral("My Files/Budget.ods"));
    QVERIFY(!file.isEmpty());
    const QDir runs(QDir::homePath() + QStringLiteral("/.local/state/dravenholt/runs"));
    const QStringList recordsBefore = runs.entryList({QStringLiteral("run-*.txt")}, QDir::Files);
    const int beta = int(m_cups->Jobs(QStringLiteral("Beta")).size());

    m_driver.Forget();
    QProcess program;
    const auto end = qScopeGuard([&] {
        program.kill();
        program.waitForFinished(10000);
    });
    TopWindow main;
    DRIVE(OpenMainWindow(program, {0, 0}, main));
    DRIVE(PrintOnBeta(program, main, file));
    if (stuck) {
        DRIVE(WaitForStuckLoad(QStringLiteral("office-1")));
        QVERIFY(!ProcessesOfProfile(QStringLiteral("office-1")).isEmpty());
    } else {
        // The file's job is out: the run is in its fixed wait.
        DRIVE(m_driver.WaitForJobs(JobsFolder(QStringLiteral("Beta")), beta + 1, 60000));
        QElapsedTimer waiting;
        DRIVE(WaitForFixedWait(program, waiting));
        // The program sleeps through its fixed wait and sees the close box only after it: the
        // close goes 1.5 s into the wait, so that what is left of it and the program's end fit
        // in the 5 s the end is given below. Nothing the program does tells how far into the
        // wait it is, so this one is a time.
        DRIVE(m_driver.WaitFor(QStringLiteral("1.5 s of the fixed wait"), 5000, [&](QString& seen) {
            seen = QStringLiteral("%1 ms").arg(waiting.elapsed());
            return waiting.elapsed() >= 1500;
        }));
        const QString channel = WaitChannel(program.processId(), program.processId());
        QVERIFY2(channel.endsWith(QStringLiteral("nanosleep")),
                 qPrintable(QStringLiteral("the fixed wait was over before the close box: the "
                                           "main thread is in '%1'")
                                .arg(channel)));
    }
    QCOMPARE(CupsPrinters().UserDefaultPrinter(), QStringLiteral("Beta"));

    QElapsedTimer clock;
    clock.start();
    DRIVE(m_driver.SendCloseBox(main));
    // Until the program has ended, no other window of its shows ("Done.", a report).
    QStringList shown;
    while (program.state() != QProcess::NotRunning && clock.elapsed() < 20000) {
        for (const TopWindow& window : m_driver.Shown(program.processId())) {
            if (window.id != main.id && !shown.contains(window.Describe()))
                shown << window.Describe();
        }
        program.waitForFinished(50);
    }
    const qint64 took = clock.elapsed();
    qInfo("from the close box to the program's end: %lld ms", took);
    QVERIFY2(program.state() == QProcess::NotRunning,
             qPrintable(QStringLiteral("still running 20 s after the close box; it shows: ") +
                        m_driver.DescribeShown(program.processId())));
    QVERIFY2(shown.isEmpty(), qPrintable(QStringLiteral("shown: ") + shown.join(u'|')));
    QVERIFY2(took < 5000, qPrintable(QStringLiteral("ended %1 ms after the close box").arg(took)));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    DRIVE(m_driver.WaitFor(QStringLiteral("no office process left"), 5000, [&](QString& seen) {
        seen = ProcessesOfProfile(QStringLiteral("office-1")).join(u'|');
        return seen.isEmpty();
    }));
    QCOMPARE(CupsPrinters().UserDefaultPrinter(), QStringLiteral("Alpha"));

    // The run's record says what became of the file.
    QStringList records = runs.entryList({QStringLiteral("run-*.txt")}, QDir::Files);
    for (const QString& before : recordsBefore)
        records.removeAll(before);
    QCOMPARE(records.size(), 1);
    QFile record(runs.filePath(records.first()));
    QVERIFY(record.open(QIODevice::ReadOnly));
    const QStringList lines =
        QString::fromUtf8(record.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(lines.size() == 2, qPrintable(lines.join(QLatin1Char('\n'))));
    const QString got = lines[1].section(QLatin1Char('\t'), 3, 3);
    if (outcome.isEmpty())
        QVERIFY2(QStringList({QStringLiteral("printed"), QStringLiteral("printing"),
                              QStringLiteral("queued")})
                     .contains(got),
                 qPrintable(lines[1]));
    else
        QCOMPARE(got, outcome);
}

// An office that takes longer to start than the minute a start once had (here stopped for 65 s
// as it starts, as on a machine under load) is waited for: no question whether to download one,
// and the window then shows.
void InstalledProgramTest::slowOfficeIsWaitedFor()
{
    m_driver.Forget();
    QProcess program;
    const auto end = qScopeGuard([&] {
        program.kill();
        program.waitForFinished(10000);
    });
    Start(program);
    QVERIFY(program.waitForStarted(10000));
    QStringList stopped;
    // Looked for often, to stop the office early in its start.
    const bool appeared = m_driver.WaitFor(
        QStringLiteral("an office process to stop"), 60000,
        [&](QString&) {
            for (const QString& process : ProcessesOfProfile(QStringLiteral("office-1"))) {
                if (::kill(pid_t(process.section(QLatin1Char(' '), 0, 0).toInt()), SIGSTOP) == 0)
                    stopped << process;
            }
            return !stopped.isEmpty();
        },
        10);
    QVERIFY2(appeared, "no office was started");
    const auto resume = qScopeGuard([&] {
        for (const QString& process : stopped)
            ::kill(pid_t(process.section(QLatin1Char(' '), 0, 0).toInt()), SIGCONT);
    });
    // The 65 s are the office's stop, as long as a start on a loaded machine takes: throughout
    // them the program runs and shows nothing. It is looked at every 100 ms, and an end of the
    // program is seen at once.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 65000) {
        QVERIFY2(
            program.state() == QProcess::Running,
            qPrintable(QStringLiteral("ended after %1 ms with the office stopped, exit code %2")
                           .arg(clock.elapsed())
                           .arg(program.exitCode())));
        const QString shown = m_driver.DescribeShown(program.processId());
        QVERIFY2(m_driver.Shown(program.processId()).isEmpty(),
                 qPrintable(QStringLiteral("after %1 ms with the office stopped it shows: %2")
                                .arg(clock.elapsed())
                                .arg(shown)));
        program.waitForFinished(int(qBound(qint64(1), 65000 - clock.elapsed(), qint64(100))));
    }
    for (const QString& process : stopped)
        ::kill(pid_t(process.section(QLatin1Char(' '), 0, 0).toInt()), SIGCONT);
    TopWindow main;
    QVERIFY2(
        m_driver.WaitForWindow(QStringLiteral("^Dravenholt$"), program.processId(), 120000, main),
        qPrintable(QStringLiteral("no window: ") + m_driver.Failure()));
    QVERIFY2(!WindowType(main).contains(QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG")),
             "a box came instead of the window");
    program.terminate();
    DRIVE(m_driver.WaitForEnd(program, QStringLiteral("the program, told to end"), 30000));
    QCOMPARE(program.exitCode(), 0);
}

void InstalledProgramTest::officeHiddenAsksAndEnds_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("opensDownloadPage");
    QTest::newRow("No") << QStringLiteral("n") << false;
    QTest::newRow("Yes") << QStringLiteral("y") << true;
}

// The office's installation hidden from the program by an empty file system over it, in a
// mount namespace of the program's own: start-up asks, and the program ends either way
// without showing its window.
void InstalledProgramTest::officeHiddenAsksAndEnds()
{
    QFETCH(QString, key);
    QFETCH(bool, opensDownloadPage);
    m_driver.Forget(); // the windows of earlier programs are gone, and X reuses their ids

    // A stand-in for xdg-open that records what it was asked to open.
    const QString bin = m_dir.filePath(QStringLiteral("bin"));
    const QString opened = m_dir.filePath(QStringLiteral("opened.txt"));
    QFile::remove(opened);
    QDir().mkpath(bin);
    QFile open(bin + QStringLiteral("/xdg-open"));
    QVERIFY(open.open(QIODevice::WriteOnly | QIODevice::Truncate));
    open.write(QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\n").arg(opened).toUtf8());
    open.close();
    open.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("PATH"),
                       bin + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    const QString office = QFileInfo(DefaultUnoOptions().officeProgram).canonicalFilePath();
    const QString installation = office.section(QLatin1Char('/'), 0, -3); // above program/

    // Some machines give no namespaces (a chroot, a container, a kernel setting): say so at once
    // rather than wait for a question that cannot come.
    QProcess probe;
    probe.start(QStringLiteral("unshare"), {QStringLiteral("--map-root-user"),
                                            QStringLiteral("--mount"), QStringLiteral("true")});
    const bool namespaces = probe.waitForFinished(10000) &&
                            probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
    QVERIFY2(namespaces,
             qPrintable(QStringLiteral("this test hides the office in a mount namespace, and this "
                                       "machine gives none: unshare said \"%1\"")
                            .arg(QString::fromLocal8Bit(probe.readAllStandardError()).trimmed())));
    // unshare and sh hand on their process to the program (exec): its windows name it.
    program.start(
        QStringLiteral("unshare"),
        {QStringLiteral("--map-root-user"), QStringLiteral("--mount"), QStringLiteral("sh"),
         QStringLiteral("-c"), QStringLiteral("mount -t tmpfs hidden \"$1\" && exec \"$2\""),
         QStringLiteral("sh"), installation, m_prefix + QStringLiteral("/bin/dravenholt")});
    QVERIFY(program.waitForStarted(10000));

    TopWindow question;
    const bool asked = m_driver.WaitForWindow(QStringLiteral("^Dravenholt$"), program.processId(),
                                              60000, question);
    if (!asked && (program.waitForFinished(0) || program.state() == QProcess::NotRunning))
        QFAIL(qPrintable(QStringLiteral("the program ended without asking, exit code %1")
                             .arg(program.exitCode())));
    QVERIFY2(asked, qPrintable(QStringLiteral("no question in 60 s: ") + m_driver.Failure()));
    QVERIFY2(WindowType(question).contains(QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG")),
             qPrintable(WindowType(question)));
    DRIVE(m_driver.Keys(question, {key}));

    // Until the program has ended, no other window of its shows (its main window would).
    QStringList shown;
    const QDeadlineTimer deadline(30000);
    const QRegularExpression title(QStringLiteral("^Dravenholt$"),
                                   QRegularExpression::CaseInsensitiveOption);
    while (program.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        for (const TopWindow& window : m_driver.Shown()) {
            if (window.id != question.id && title.match(window.title).hasMatch() &&
                !shown.contains(window.Describe()))
                shown << window.Describe();
        }
        program.waitForFinished(50);
    }
    QVERIFY2(shown.isEmpty(),
             qPrintable(QStringLiteral("a window showed after the question: ") + shown.join(u'|')));
    QCOMPARE(program.state(), QProcess::NotRunning);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QFile record(opened);
    if (opensDownloadPage) {
        // The program starts xdg-open apart from itself: it may write after the program ended.
        DRIVE(m_driver.WaitForText(
            opened, QStringLiteral("https://www.libreoffice.org/download/index.html"), 10000));
        QVERIFY(record.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(record.readAll()).trimmed(),
                 QStringLiteral("https://www.libreoffice.org/download/index.html"));
    } else {
        QVERIFY(!record.exists());
    }
}

QTEST_GUILESS_MAIN(InstalledProgramTest)
#include "test_installed_program.moc"
