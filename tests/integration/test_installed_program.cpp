#include "helpers/CupsHarness.h"
#include "helpers/PdfText.h"
#include "helpers/Spreadsheets.h"
#include "helpers/TestWorkbooks.h"
#include "helpers/WindowSystem.h"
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
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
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
    // A newly shown window of that process whose title matches.
    QString WaitForWindowOf(const QProcess& program, const QString& title, int timeoutMs);
    QString OpenMainWindow(QProcess& program, QPoint at);
    void LoadSamples(const QProcess& program, const QString& main);
    // The file typed into the file chooser, Beta picked, and "Start Printing".
    void PrintOnBeta(const QProcess& program, const QString& main, const QString& file);
    // "Add All Calc Files In Folder" with the offered extension.
    void AddFolder(const QProcess& program, const QString& main, const QString& folder);
    // keys: pressed in the printer list's popup: "Home Down" picks the second printer.
    void ChoosePrinter(const QString& main, const QStringList& keys) const;
    void Answer(const QString& box, const QString& key) const;
    QStringList JobTexts(const QString& queue, int from) const;
    // The processes whose command line names the program's private office profile.
    QStringList ProcessesOfProfile(const QString& profile) const;
    // The titles of the windows the process shows, to tell what it shows instead.
    QString WindowsOf(const QProcess& program) const;
    QString Xdo(const QStringList& arguments) const;
    // A newly shown window whose title matches, other than those already known.
    QString WaitForWindow(const QString& title, int timeoutMs);
    QPoint Origin(const QString& window) const;
    void ClickAt(const QString& window, int x, int y) const;
    void PointAt(const QString& window) const;
    QString WindowType(const QString& window) const;

    std::optional<CupsHarness> m_cups;
    QTemporaryDir m_dir;
    QString m_prefix;
    QStringList m_known;
    QProcess m_program;
};

QString InstalledProgramTest::Xdo(const QStringList& arguments) const
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    xdotool.waitForFinished(30000);
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

QString InstalledProgramTest::WaitForWindow(const QString& title, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const QStringList windows = Xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                         QStringLiteral("--name"), title})
                                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& window : windows) {
            if (!m_known.contains(window)) {
                m_known << window;
                QThread::msleep(300); // let it take its place and its focus
                return window;
            }
        }
        QThread::msleep(100);
    }
    return {};
}

QPoint InstalledProgramTest::Origin(const QString& window) const
{
    QPoint origin;
    for (const QString& line :
         Xdo({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window})
             .split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("X=")))
            origin.setX(line.mid(2).toInt());
        else if (line.startsWith(QStringLiteral("Y=")))
            origin.setY(line.mid(2).toInt());
    }
    return origin;
}

void InstalledProgramTest::ClickAt(const QString& window, int x, int y) const
{
    const QPoint at = Origin(window) + QPoint(x, y);
    Xdo({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
         QStringLiteral("click"), QStringLiteral("1")});
    QThread::msleep(300);
}

// Keys go to the window under the pointer: there is no window manager to give focus.
void InstalledProgramTest::PointAt(const QString& window) const
{
    const QPoint at = Origin(window) + QPoint(60, 60);
    Xdo({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    QThread::msleep(200);
}

QString InstalledProgramTest::WindowType(const QString& window) const
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_WINDOW_TYPE")});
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

QString InstalledProgramTest::WaitForWindowOf(const QProcess& program, const QString& title,
                                              int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const QStringList windows =
            Xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                 QString::number(program.processId()), QStringLiteral("--name"), title})
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& window : windows) {
            if (!m_known.contains(window)) {
                m_known << window;
                QThread::msleep(300);
                return window;
            }
        }
        QThread::msleep(100);
    }
    return {};
}

QString InstalledProgramTest::OpenMainWindow(QProcess& program, QPoint at)
{
    Start(program);
    if (!program.waitForStarted(10000))
        return {};
    const QString main = WaitForWindowOf(program, QStringLiteral("^Dravenholt$"), 60000);
    if (!main.isEmpty()) {
        // Side by side: with no window manager the pointer reaches the window on top.
        Xdo({QStringLiteral("windowmove"), main, QString::number(at.x()), QString::number(at.y())});
        QThread::msleep(300);
    }
    return main;
}

void InstalledProgramTest::LoadSamples(const QProcess& program, const QString& main)
{
    ClickAt(main, 400, 231);
    const QString question = WaitForWindowOf(program, QStringLiteral("^Dravenholt$"), 10000);
    QVERIFY(!question.isEmpty());
    Answer(question, QStringLiteral("Escape"));
}

void InstalledProgramTest::PrintOnBeta(const QProcess& program, const QString& main,
                                       const QString& file)
{
    ClickAt(main, 136, 197);
    const QString chooser = WaitForWindowOf(program, QStringLiteral("^Add File\\(s\\)"), 10000);
    QVERIFY(!chooser.isEmpty());
    PointAt(chooser);
    Xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), file});
    Xdo({QStringLiteral("key"), QStringLiteral("Return")});
    QThread::msleep(500);
    ChoosePrinter(main, {QStringLiteral("Home"), QStringLiteral("Down")}); // Beta
    ClickAt(main, 268, 323);
}

void InstalledProgramTest::AddFolder(const QProcess& program, const QString& main,
                                     const QString& folder)
{
    ClickAt(main, 400, 197);
    const QString prompt = WaitForWindowOf(program, QStringLiteral("^Dravenholt$"), 10000);
    QVERIFY(!prompt.isEmpty());
    Answer(prompt, QStringLiteral("Return"));
    const QString chooser =
        WaitForWindowOf(program, QStringLiteral("^Please select folder:"), 10000);
    QVERIFY(!chooser.isEmpty());
    PointAt(chooser);
    Xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), folder});
    Xdo({QStringLiteral("key"), QStringLiteral("Return")});
    QThread::msleep(1000);
}

void InstalledProgramTest::ChoosePrinter(const QString& main, const QStringList& keys) const
{
    ClickAt(main, 268, 279);
    Xdo(QStringList{QStringLiteral("key")} + keys + QStringList{QStringLiteral("Return")});
    QThread::msleep(300);
}

void InstalledProgramTest::Answer(const QString& box, const QString& key) const
{
    PointAt(box);
    Xdo({QStringLiteral("key"), key});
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

QString InstalledProgramTest::WindowsOf(const QProcess& program) const
{
    QStringList titles;
    for (const QString& window :
         Xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
              QString::number(program.processId()), QStringLiteral("--name"), QStringLiteral(".")})
             .split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        titles << Xdo({QStringLiteral("getwindowname"), window});
    return titles.join(QStringLiteral(" | "));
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
    Start(m_program);
    QVERIFY(m_program.waitForStarted(10000));

    const QString main = WaitForWindow(QStringLiteral("^Dravenholt$"), 60000);
    QVERIFY2(!main.isEmpty(), "the window did not show");

    // The samples; the offer to open their folder is declined with Escape.
    ClickAt(main, 400, 231);
    const QString question = WaitForWindow(QStringLiteral("^Dravenholt$"), 10000);
    QVERIFY(!question.isEmpty());
    PointAt(question);
    Xdo({QStringLiteral("key"), QStringLiteral("Escape")});

    // One file typed into the file chooser.
    ClickAt(main, 136, 197);
    const QString chooser = WaitForWindow(QStringLiteral("^Add File\\(s\\) - Hold Ctrl"), 10000);
    QVERIFY(!chooser.isEmpty());
    PointAt(chooser);
    Xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"),
         m_dir.filePath(QStringLiteral("My Files/Budget.ods"))});
    Xdo({QStringLiteral("key"), QStringLiteral("Return")});
    QThread::msleep(500);

    // A folder through "Add All Calc Files In Folder", accepting the offered "ods".
    ClickAt(main, 400, 197);
    const QString prompt = WaitForWindow(QStringLiteral("^Dravenholt$"), 10000);
    QVERIFY(!prompt.isEmpty());
    PointAt(prompt);
    Xdo({QStringLiteral("key"), QStringLiteral("Return")});
    const QString folders = WaitForWindow(QStringLiteral("^Please select folder:"), 10000);
    QVERIFY(!folders.isEmpty());
    PointAt(folders);
    Xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"),
         m_dir.filePath(QStringLiteral("Reports"))});
    Xdo({QStringLiteral("key"), QStringLiteral("Return")});
    QThread::msleep(1000);

    // The budget (fourth row) moved up to the top: first row clicked, Down three times, then
    // Move Up three times.
    ClickAt(main, 60, 34);
    PointAt(main);
    Xdo({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Down"),
         QStringLiteral("Down")});
    for (int i = 0; i < 3; ++i)
        ClickAt(main, 500, 48);

    // The second printer, from the list under "Select Printer".
    ClickAt(main, 268, 279);
    Xdo({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")});
    QThread::msleep(300);

    ClickAt(main, 268, 323); // Start Printing
    const QString done = WaitForWindow(QStringLiteral("^Dravenholt$"), 180000);
    QVERIFY2(!done.isEmpty(), "no \"Done.\"");
    PointAt(done);
    Xdo({QStringLiteral("key"), QStringLiteral("Return")});

    QVERIFY(m_cups->WaitForJobs(QStringLiteral("Beta"), 6, 120000));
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
    QVERIFY(m_program.waitForFinished(30000));
    QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program.exitCode(), 0);
}

// The program has no command line: Qt's own options do not reach Qt either (here one that would
// take the window off the screen), while the environment's choice of platform still counts.
void InstalledProgramTest::commandLineIsIgnored()
{
    m_known.clear();
    QProcess program;
    Start(program, {QStringLiteral("-platform"), QStringLiteral("offscreen"),
                    QStringLiteral("-stylesheet"), m_dir.filePath(QStringLiteral("red.qss"))});
    QVERIFY(program.waitForStarted(10000));
    QVERIFY2(!WaitForWindowOf(program, QStringLiteral("^Dravenholt$"), 60000).isEmpty(),
             "the window did not show on the screen");
    program.terminate();
    QVERIFY(program.waitForFinished(30000));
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
        m_known.clear();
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
        const QString first = OpenMainWindow(one, {0, 0});
        QVERIFY2(!first.isEmpty(), "the first copy did not show its window");
        LoadSamples(one, first);
        AddFolder(one, first, m_dir.filePath(QStringLiteral("Extra")));
        ChoosePrinter(first, {QStringLiteral("Home"), QStringLiteral("Down")}); // Beta
        const QString second = OpenMainWindow(two, {640, 0});
        QVERIFY2(!second.isEmpty(), "the second copy did not show its window");
        LoadSamples(two, second);
        ChoosePrinter(second, {QStringLiteral("End")}); // Gamma

        // Start Printing: the second copy first, the first one once the second has a file out,
        // so that the first is still at its files when the second is done.
        ClickAt(second, 268, 323);
        QVERIFY(m_cups->WaitForJobs(QStringLiteral("Gamma"), gamma + 1, 60000));
        ClickAt(first, 268, 323);
        const QString secondDone = WaitForWindowOf(two, QStringLiteral("^Dravenholt$"), 120000);
        QVERIFY2(
            !secondDone.isEmpty(),
            qPrintable(QStringLiteral("no \"Done.\" from the second copy: ") + WindowsOf(two)));
        Answer(secondDone, QStringLiteral("Return"));
        // Closed while the first copy is still at its files.
        QVERIFY(m_cups->Jobs(QStringLiteral("Beta")).size() < beta + 6);
        two.terminate();
        QVERIFY(two.waitForFinished(30000));
        QCOMPARE(two.exitCode(), 0);

        const QString firstDone = WaitForWindowOf(one, QStringLiteral("^Dravenholt$"), 120000);
        QVERIFY2(!firstDone.isEmpty(),
                 qPrintable(QStringLiteral(
                                "no \"Done.\" from the first copy: %1; jobs on Beta %2, Gamma %3")
                                .arg(WindowsOf(one))
                                .arg(m_cups->Jobs(QStringLiteral("Beta")).size() - beta)
                                .arg(m_cups->Jobs(QStringLiteral("Gamma")).size() - gamma)));
        const QString errors = Xdo({QStringLiteral("search"), QStringLiteral("--name"),
                                    QStringLiteral("^Application Error$")});
        QVERIFY(errors.isEmpty());
        Answer(firstDone, QStringLiteral("Return"));
        one.terminate();
        QVERIFY(one.waitForFinished(30000));
        QCOMPARE(one.exitCode(), 0);

        QVERIFY(m_cups->WaitForJobs(QStringLiteral("Beta"), beta + 6, 60000));
        QVERIFY(m_cups->WaitForJobs(QStringLiteral("Gamma"), gamma + 3, 60000));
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
    m_known.clear();
    const int beta = int(m_cups->Jobs(QStringLiteral("Beta")).size());
    QProcess program;
    const QString main = OpenMainWindow(program, {0, 0});
    QVERIFY(!main.isEmpty());
    LoadSamples(program, main);
    ChoosePrinter(main, {QStringLiteral("Home"), QStringLiteral("Down")}); // Beta
    ClickAt(main, 268, 323);
    // The first file is out; the second is in its wait.
    QVERIFY(m_cups->WaitForJobs(QStringLiteral("Beta"), beta + 1, 60000));
    QThread::msleep(1500);
    QCOMPARE(CupsPrinters().UserDefaultPrinter(), QStringLiteral("Beta"));
    program.kill();
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(CupsPrinters().UserDefaultPrinter(), QStringLiteral("Beta"));
    // Nothing of its office is left running either.
    QTRY_VERIFY_WITH_TIMEOUT(ProcessesOfProfile(QStringLiteral("office-1")).isEmpty(), 20000);

    m_known.clear();
    QProcess again;
    QVERIFY(!OpenMainWindow(again, {0, 0}).isEmpty());
    QCOMPARE(CupsPrinters().UserDefaultPrinter(), QStringLiteral("Alpha"));
    QCOMPARE(CupsPrinters().DefaultPrinter(), QStringLiteral("Alpha"));
    const QDir state(QDir::homePath() + QStringLiteral("/.local/state/dravenholt"));
    QVERIFY2(state.entryList({QStringLiteral("*.default-printer")}, QDir::Files).isEmpty(),
             qPrintable(state.entryList().join(QLatin1Char(' '))));
    again.terminate();
    QVERIFY(again.waitForFinished(30000));
}

// Told to end (as a logout does) while the office is stuck in loading a file, the program ends
// within seconds, nothing of its office is left, and the default printer is back.
void InstalledProgramTest::terminatedDuringAStuckLoadEndsAtOnce()
{
    const QString stuck = StuckWorkbook(m_dir.path());
    QVERIFY(!stuck.isEmpty());

    m_known.clear();
    QProcess program;
    const QString main = OpenMainWindow(program, {0, 0});
    QVERIFY(!main.isEmpty());
    PrintOnBeta(program, main, stuck);
    // The office is started and stuck in the load by now.
    QThread::msleep(6000);
    QCOMPARE(CupsPrinters().UserDefaultPrinter(), QStringLiteral("Beta"));
    QVERIFY(!ProcessesOfProfile(QStringLiteral("office-1")).isEmpty());

    QElapsedTimer clock;
    clock.start();
    program.terminate();
    QVERIFY2(program.waitForFinished(10000), "the program did not end in 10 s");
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

    m_known.clear();
    QProcess program;
    const auto end = qScopeGuard([&] {
        program.kill();
        program.waitForFinished(10000);
    });
    const QString main = OpenMainWindow(program, {0, 0});
    QVERIFY(!main.isEmpty());
    PrintOnBeta(program, main, file);
    if (stuck) {
        // The office is started and stuck in the load by now.
        QThread::msleep(6000);
        QVERIFY(!ProcessesOfProfile(QStringLiteral("office-1")).isEmpty());
    } else {
        // The file's job is out: the run is in its fixed wait.
        QVERIFY(m_cups->WaitForJobs(QStringLiteral("Beta"), beta + 1, 60000));
        QThread::msleep(1500);
    }
    QCOMPARE(CupsPrinters().UserDefaultPrinter(), QStringLiteral("Beta"));

    QElapsedTimer clock;
    clock.start();
    const QString sent = SendCloseBox(main.toUInt());
    QVERIFY2(sent.isEmpty(), qPrintable(sent));
    // Until the program has ended, no other window of its shows ("Done.", a report).
    QStringList shown;
    while (program.state() != QProcess::NotRunning && clock.elapsed() < 20000) {
        for (const QString& window :
             Xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--pid"), QString::number(program.processId()),
                  QStringLiteral("--name"), QStringLiteral(".")})
                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (window != main && !shown.contains(window))
                shown << window + QLatin1Char(' ') + Xdo({QStringLiteral("getwindowname"), window});
        }
        program.waitForFinished(50);
    }
    const qint64 took = clock.elapsed();
    qInfo("from the close box to the program's end: %lld ms", took);
    QVERIFY2(program.state() == QProcess::NotRunning,
             qPrintable(QStringLiteral("still running 20 s after the close box; it shows: ") +
                        WindowsOf(program)));
    QVERIFY2(shown.isEmpty(), qPrintable(QStringLiteral("shown: ") + shown.join(u'|')));
    QVERIFY2(took < 5000, qPrintable(QStringLiteral("ended %1 ms after the close box").arg(took)));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(ProcessesOfProfile(QStringLiteral("office-1")).isEmpty(), 5000);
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
    m_known.clear();
    QProcess program;
    const auto end = qScopeGuard([&] {
        program.kill();
        program.waitForFinished(10000);
    });
    Start(program);
    QVERIFY(program.waitForStarted(10000));
    QStringList stopped;
    const QDeadlineTimer appears(60000);
    while (stopped.isEmpty() && !appears.hasExpired()) {
        for (const QString& process : ProcessesOfProfile(QStringLiteral("office-1"))) {
            if (::kill(pid_t(process.section(QLatin1Char(' '), 0, 0).toInt()), SIGSTOP) == 0)
                stopped << process;
        }
        QThread::msleep(10);
    }
    QVERIFY2(!stopped.isEmpty(), "no office was started");
    const auto resume = qScopeGuard([&] {
        for (const QString& process : stopped)
            ::kill(pid_t(process.section(QLatin1Char(' '), 0, 0).toInt()), SIGCONT);
    });
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 65000) {
        QVERIFY2(
            program.state() == QProcess::Running,
            qPrintable(QStringLiteral("ended after %1 ms with the office stopped, exit code %2")
                           .arg(clock.elapsed())
                           .arg(program.exitCode())));
        QVERIFY2(WindowsOf(program).isEmpty(),
                 qPrintable(QStringLiteral("after %1 ms with the office stopped it shows: %2")
                                .arg(clock.elapsed())
                                .arg(WindowsOf(program))));
        QThread::msleep(1000);
    }
    for (const QString& process : stopped)
        ::kill(pid_t(process.section(QLatin1Char(' '), 0, 0).toInt()), SIGCONT);
    const QString main = WaitForWindowOf(program, QStringLiteral("^Dravenholt$"), 120000);
    QVERIFY2(!main.isEmpty(),
             qPrintable(QStringLiteral("no window; it shows: ") + WindowsOf(program)));
    QVERIFY2(!WindowType(main).contains(QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG")),
             "a box came instead of the window");
    program.terminate();
    QVERIFY(program.waitForFinished(30000));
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
    m_known.clear(); // the windows of earlier programs are gone, and X reuses their ids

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
    program.start(
        QStringLiteral("unshare"),
        {QStringLiteral("--map-root-user"), QStringLiteral("--mount"), QStringLiteral("sh"),
         QStringLiteral("-c"), QStringLiteral("mount -t tmpfs hidden \"$1\" && exec \"$2\""),
         QStringLiteral("sh"), installation, m_prefix + QStringLiteral("/bin/dravenholt")});
    QVERIFY(program.waitForStarted(10000));

    const QString question = WaitForWindow(QStringLiteral("^Dravenholt$"), 60000);
    if (question.isEmpty() &&
        (program.waitForFinished(0) || program.state() == QProcess::NotRunning))
        QFAIL(qPrintable(QStringLiteral("the program ended without asking, exit code %1")
                             .arg(program.exitCode())));
    QVERIFY2(!question.isEmpty(), "no question in 60 s");
    QVERIFY2(WindowType(question).contains(QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG")),
             qPrintable(WindowType(question)));
    PointAt(question);
    Xdo({QStringLiteral("key"), key});

    // Until the program has ended, no other window of its shows (its main window would).
    QStringList shown;
    const QDeadlineTimer deadline(30000);
    while (program.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        for (const QString& window : Xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                          QStringLiteral("--name"), QStringLiteral("^Dravenholt$")})
                                         .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (!m_known.contains(window) && !shown.contains(window))
                shown << window;
        }
        program.waitForFinished(50);
    }
    QVERIFY2(shown.isEmpty(), "a window showed after the question");
    QCOMPARE(program.state(), QProcess::NotRunning);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QFile record(opened);
    if (opensDownloadPage) {
        QVERIFY(record.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(record.readAll()).trimmed(),
                 QStringLiteral("https://www.libreoffice.org/download/index.html"));
    } else {
        QVERIFY(!record.exists());
    }
}

QTEST_GUILESS_MAIN(InstalledProgramTest)
#include "test_installed_program.moc"
