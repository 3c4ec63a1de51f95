#include "helpers/ProgramDriver.h"
#include "helpers/WindowPoints.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <optional>

using namespace dravenholt::testing;

namespace {

const QString SettingsKey =
    QStringLiteral("HKCU\\Software\\VB and VBA Program Settings\\Kestrivel\\Dravenholt");
const QString DeviceKey =
    QStringLiteral("HKCU\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows");
// The stand-in's class, registered under the office's name.
const QString StandInClass = QStringLiteral("{C56D02D8-6805-4F04-B381-D3CC323A7B4F}");
const QString FolderBrowserTitle = QStringLiteral("Browse for Folder");
const QString FileChooserTitle = QStringLiteral("Add File(s)");

QString Text(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes).remove(u'\r');
}

// Writes a file of the test's, its folder made first; whether it was written whole.
bool WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
           file.write(content) == content.size();
}

} // namespace

// dravenholt.exe of the portable folder (installed from the Windows build as the zip has it, and
// run by plain wine with nothing but that folder) under wine on a real X server, worked with the
// pointer and the keys (xdotool) as a user does, in front of the private cupsd of
// with_private_cupsd.sh (queues Alpha, Beta and Gamma) and the stand-in automation server
// registered as the office. It checks what a user of the Windows program sees and what reaches
// Windows' services: the window, the printers of the print server in the combo, the choice kept in
// the registry, the samples beside the program, files and a folder tree added through the
// system's choosers (all of them Windows paths in the run's record), the office calls of a run in
// order, the default printer switched through winspool for the run and put back after it;
// WM_CLOSE sent while the office is busy with a file ends the run and the program at once; an
// office that crashes is replaced for the next file.
//
// The Windows build hands it its programs in the environment: DRAVENHOLT_WINE_RUN (its
// wine-run.sh), DRAVENHOLT_WINDOWS_BUILD (the build folder, installed from), and the test's
// Windows helpers DRAVENHOLT_STANDIN_SERVER, DRAVENHOLT_POST_CLOSE, DRAVENHOLT_ADD_PRINTER and
// DRAVENHOLT_DIALOG_STATE.
class WindowsProgramTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void typicalRun();
    void closedDuringASlowLoadEndsAtOnce();
    void crashedOfficeIsReplaced();

private:
    struct Output {
        bool ran = false; // ended by itself, in time
        int exitCode = -1;
        QString text; // standard output and error
    };
    // A program of wine's, or one of the Windows build, under wine in the test's prefix.
    Output Wine(const QStringList& arguments, int timeoutMs = 120000) const;
    // A program of the host, with the test's prefix for wine's tools.
    Output Host(const QString& program, const QStringList& arguments, int timeoutMs = 120000) const;
    QString WindowsPath(const QString& path) const;
    // A value's data; empty when it is not there.
    QString Registry(const QString& key, const QString& name) const;
    bool SetRegistry(const QString& key, const QString& name, const QString& data);
    // Until the value's data matches the pattern.
    bool WaitForRegistry(const QString& key, const QString& name, const QRegularExpression& data,
                         int timeoutMs);
    // The stand-in's processes of this test's wine prefix (other tests run stand-ins in theirs).
    QStringList OfficeProcesses() const;
    bool WaitForNoOffice(const QString& program);
    QString StandInLog() const;
    bool ClearStandInLog() const;
    // A new wine session: once an office process was ended from outside, wine keeps its class
    // registered and starts no office for it until the session ends (Windows forgets it).
    void NewWineSession() const;
    // Starts a copy of the portable program and waits for its window (m_main).
    bool StartCopy(const QString& which);
    // "Add Calc File(s)" as a user works the system's open-file dialog: the folder typed first,
    // then the names, quoted, once the dialog lists the folder's files; until the list shows
    // rows rows.
    bool AddFiles(const QString& folder, const QStringList& names, int rows);
    // "Add All Calc Files In Folder" with the offered extension, in the shell's folder browser
    // opened on folder (the settings' LastFolder): Return once it shows folder selected.
    bool AddFolder(const QString& folder, int rows);
    // Answers each box of a run with Return, until count have shown or two minutes have passed;
    // answered says how many did. onFirst runs while the first shows.
    bool AnswerBoxes(int count, int& answered, const std::function<void()>& onFirst = {});
    // Alt+F4 on the window, as a Windows user closes it, and until the program has ended.
    bool CloseWithKeys(const QString& which);
    // The newest run record in %LOCALAPPDATA%\Dravenholt\runs, as lines.
    QStringList LatestRecord() const;
    QString ProgramOutput() const;

    ProgramDriver m_driver;
    QString m_wineRun;
    QString m_build;
    QString m_standIn;
    QString m_postClose;
    QString m_addPrinter;
    QString m_dialogState;
    std::optional<QTemporaryDir> m_work;
    QString m_prefix;
    QString m_log;
    QProcess m_program;
    TopWindow m_main;
};

WindowsProgramTest::Output
WindowsProgramTest::Host(const QString& program, const QStringList& arguments, int timeoutMs) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("WINEPREFIX"), m_prefix);
    environment.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Output output;
    output.ran = process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit;
    if (!output.ran && process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(10000);
    }
    output.exitCode = output.ran ? process.exitCode() : -1;
    output.text = Text(process.readAll());
    if (process.error() == QProcess::FailedToStart)
        output.text = program + QStringLiteral(" could not be started: ") + process.errorString();
    return output;
}

WindowsProgramTest::Output WindowsProgramTest::Wine(const QStringList& arguments,
                                                    int timeoutMs) const
{
    return Host(m_wineRun, arguments, timeoutMs);
}

QString WindowsProgramTest::WindowsPath(const QString& path) const
{
    const Output output = Host(QStringLiteral("winepath"), {QStringLiteral("-w"), path});
    if (output.exitCode == 0 && !output.text.trimmed().isEmpty())
        return output.text.trimmed();
    // Named so in whatever it is compared with or typed into.
    return QStringLiteral("(no Windows path for %1: winepath %2: %3)")
        .arg(path,
             output.ran ? QStringLiteral("ended with %1").arg(output.exitCode)
                        : QStringLiteral("did not end in time"),
             output.text.simplified());
}

QString WindowsProgramTest::Registry(const QString& key, const QString& name) const
{
    const Output output =
        Wine({QStringLiteral("reg"), QStringLiteral("query"), key, QStringLiteral("/v"), name});
    // "    Device    REG_SZ    Beta,winspool,Ne00:"
    const QRegularExpression line(QStringLiteral("^\\s*(.+?)\\s+REG_\\w+\\s+(.*)$"));
    for (const QString& text : output.text.split(u'\n')) {
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch() && match.captured(1) == name)
            return match.captured(2).trimmed();
    }
    return {};
}

bool WindowsProgramTest::SetRegistry(const QString& key, const QString& name, const QString& data)
{
    const QStringList value = name.isEmpty() ? QStringList{QStringLiteral("/ve")}
                                             : QStringList{QStringLiteral("/v"), name};
    const Output output =
        Wine(QStringList{QStringLiteral("reg"), QStringLiteral("add"), key} + value +
             QStringList{QStringLiteral("/d"), data, QStringLiteral("/f")});
    return output.exitCode == 0 ||
           m_driver.Fail(
               QStringLiteral("%1 of %2 could not be set to '%3': reg add ended with %4: %5")
                   .arg(name.isEmpty() ? QStringLiteral("the default value") : name, key, data)
                   .arg(output.exitCode)
                   .arg(output.text.trimmed()));
}

bool WindowsProgramTest::WaitForRegistry(const QString& key, const QString& name,
                                         const QRegularExpression& data, int timeoutMs)
{
    // Each look is a wine process of its own.
    return m_driver.WaitFor(
        QStringLiteral("%1 of %2 to match /%3/").arg(name, key, data.pattern()), timeoutMs,
        [&](QString& seen) {
            const QString value = Registry(key, name);
            seen = value.isEmpty() ? QStringLiteral("no value") : QLatin1Char('\'') + value + u'\'';
            return data.match(value).hasMatch();
        },
        100);
}

QStringList WindowsProgramTest::OfficeProcesses() const
{
    const QByteArray prefix = "WINEPREFIX=" + QFile::encodeName(m_prefix);
    QStringList found;
    for (const QString& entry :
         QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = cmdline.readAll();
        if (!line.contains("dravenholt-standin-office"))
            continue;
        QFile environment(QStringLiteral("/proc/%1/environ").arg(entry));
        if (environment.open(QIODevice::ReadOnly) &&
            environment.readAll().split('\0').contains(prefix))
            found << entry + QLatin1Char(' ') + QString::fromLocal8Bit(line).replace(u'\0', u' ');
    }
    return found;
}

bool WindowsProgramTest::WaitForNoOffice(const QString& program)
{
    return m_driver.WaitFor(
        QStringLiteral("the office process to end with the program %1").arg(program), 5000,
        [&](QString& seen) {
            seen = OfficeProcesses().join(u'|');
            return seen.isEmpty();
        });
}

QString WindowsProgramTest::StandInLog() const
{
    QFile log(m_log);
    return log.open(QIODevice::ReadOnly) ? Text(log.readAll()) : QStringLiteral("(none)");
}

bool WindowsProgramTest::ClearStandInLog() const
{
    QFile log(m_log);
    return log.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void WindowsProgramTest::NewWineSession() const
{
    Host(QStringLiteral("wineserver"), {QStringLiteral("-k")});
    Host(QStringLiteral("wineserver"), {QStringLiteral("-w")});
}

QString WindowsProgramTest::ProgramOutput() const
{
    QFile output(m_work->filePath(QStringLiteral("program.out")));
    return output.open(QIODevice::ReadOnly) ? Text(output.readAll()).trimmed()
                                            : QStringLiteral("(nothing)");
}

bool WindowsProgramTest::StartCopy(const QString& which)
{
    m_driver.Forget(); // X hands the window ids of a program that ended to the next one
    // Plain wine, with nothing but the portable folder: no DLL path of the build (wine-run.sh
    // has one). The prefix's Arial, which wine-run.sh set when it made the prefix, stays.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("WINEPATH"));
    environment.insert(QStringLiteral("WINEPREFIX"), m_prefix);
    environment.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    environment.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml="));
    m_program.setProcessEnvironment(environment);
    m_program.setProcessChannelMode(QProcess::MergedChannels);
    m_program.setStandardOutputFile(m_work->filePath(QStringLiteral("program.out")));
    m_program.start(QStringLiteral("wine"),
                    {m_work->filePath(QStringLiteral("portable/dravenholt.exe"))});
    if (!m_program.waitForStarted(10000))
        return m_driver.Fail(QStringLiteral("the program did not start (%1): %2")
                                 .arg(which, m_program.errorString()));
    // wine hands on its process to the program (exec): its windows name it.
    if (m_driver.WaitForWindow(QStringLiteral("^Dravenholt$"), m_program.processId(), 90000,
                               m_main))
        return true;
    return m_driver.Fail(
        QStringLiteral("no window titled Dravenholt (%1): %2; the program said: %3")
            .arg(which, m_driver.Failure(), ProgramOutput()));
}

bool WindowsProgramTest::AddFiles(const QString& folder, const QStringList& names, int rows)
{
    const qint64 pid = m_program.processId();
    TopWindow chooser;
    QStringList quoted;
    for (const QString& name : names)
        quoted << QLatin1Char('"') + name + QLatin1Char('"');
    return m_driver.Click(m_main, AddFilesButton) &&
           m_driver.WaitForWindow(QStringLiteral("^Add File\\(s\\)"), pid, 20000, chooser) &&
           m_driver.Type(chooser, WindowsPath(folder)) &&
           m_driver.Keys(chooser, {QStringLiteral("Return")}) &&
           // The names are typed once the dialog has opened the folder: its list shows them.
           m_driver.WaitFor(
               QStringLiteral("the file chooser to list %1 of %2")
                   .arg(names.join(QStringLiteral(", ")), folder),
               20000,
               [&](QString& seen) {
                   const Output shown =
                       Wine({m_dialogState, QStringLiteral("files"), FileChooserTitle});
                   seen = shown.text.trimmed().replace(u'\n', u'|');
                   const QStringList listed = shown.text.split(u'\n');
                   for (const QString& name : names) {
                       // Known types may be listed without their extension.
                       if (!listed.contains(name) &&
                           !listed.contains(QFileInfo(name).completeBaseName()))
                           return false;
                   }
                   return true;
               },
               100) &&
           m_driver.Type(chooser, quoted.join(u' ')) &&
           m_driver.Answer(chooser, QStringLiteral("Return"), 20000) &&
           m_driver.WaitForRows(m_main, ListRows, rows, 30000);
}

bool WindowsProgramTest::AddFolder(const QString& folder, int rows)
{
    const qint64 pid = m_program.processId();
    // Below the drive, the folder's names are the last items of the browser's tree.
    const QStringList names = QDir::cleanPath(folder).split(u'/', Qt::SkipEmptyParts);
    TopWindow prompt;
    TopWindow browser;
    return m_driver.Click(m_main, AddFolderButton) &&
           m_driver.WaitForWindow(QStringLiteral("^Dravenholt$"), pid, 20000, prompt) &&
           m_driver.Answer(prompt, QStringLiteral("Return")) &&
           m_driver.WaitForWindow(QStringLiteral("^Browse for Folder"), pid, 20000, browser) &&
           m_driver.WaitFor(
               QStringLiteral("the folder browser to select %1").arg(folder), 20000,
               [&](QString& seen) {
                   const Output shown =
                       Wine({m_dialogState, QStringLiteral("folder"), FolderBrowserTitle});
                   const QStringList items = shown.text.split(u'\n', Qt::SkipEmptyParts);
                   seen = items.join(QStringLiteral(" > "));
                   return items.size() > names.size() &&
                          items.mid(items.size() - names.size()) == names;
               },
               100) &&
           m_driver.Answer(browser, QStringLiteral("Return"), 20000) &&
           m_driver.WaitForRows(m_main, ListRows, rows, 30000);
}

bool WindowsProgramTest::AnswerBoxes(int count, int& answered, const std::function<void()>& onFirst)
{
    answered = 0;
    QElapsedTimer clock;
    clock.start();
    while (answered < count) {
        TopWindow box;
        const int left = int(qMax<qint64>(0, 120000 - clock.elapsed()));
        if (!m_driver.WaitForWindow(QStringLiteral("."), m_program.processId(), left, box,
                                    {m_main}))
            return false;
        if (answered == 0 && onFirst)
            onFirst();
        if (!m_driver.Answer(box, QStringLiteral("Return")))
            return false;
        ++answered;
    }
    return true;
}

bool WindowsProgramTest::CloseWithKeys(const QString& which)
{
    return m_driver.Keys(m_main, {QStringLiteral("alt+F4")}) &&
           m_driver.WaitForEnd(
               m_program, QStringLiteral("the program, its window closed (%1)").arg(which), 20000);
}

QStringList WindowsProgramTest::LatestRecord() const
{
    QStringList records;
    QDirIterator found(m_prefix + QStringLiteral("/drive_c/users"), QDir::Files,
                       QDirIterator::Subdirectories);
    while (found.hasNext()) {
        const QString path = found.next();
        if (path.contains(QStringLiteral("/AppData/Local/Dravenholt/runs/")))
            records << path;
    }
    if (records.isEmpty())
        return {};
    records.sort();
    QFile record(records.last());
    if (!record.open(QIODevice::ReadOnly))
        return {};
    return Text(record.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void WindowsProgramTest::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "needs an X server (run under xvfb-run)");
    QVERIFY2(m_driver.Display().Error().isEmpty(), qPrintable(m_driver.Display().Error()));
    QVERIFY2(!qEnvironmentVariableIsEmpty("CUPS_SERVER"),
             "needs the private cupsd of with_private_cupsd.sh (queues Alpha Beta Gamma)");
    const auto given = [](const char* name, QString& value) {
        value = qEnvironmentVariable(name);
        return !value.isEmpty() && QFileInfo::exists(value);
    };
    QVERIFY2(given("DRAVENHOLT_WINE_RUN", m_wineRun), "DRAVENHOLT_WINE_RUN names no wine-run.sh");
    QVERIFY2(given("DRAVENHOLT_WINDOWS_BUILD", m_build),
             "DRAVENHOLT_WINDOWS_BUILD names no Windows build folder");
    QVERIFY2(given("DRAVENHOLT_STANDIN_SERVER", m_standIn),
             "DRAVENHOLT_STANDIN_SERVER names no stand-in server");
    QVERIFY2(given("DRAVENHOLT_POST_CLOSE", m_postClose),
             "DRAVENHOLT_POST_CLOSE names no post_close.exe");
    QVERIFY2(given("DRAVENHOLT_ADD_PRINTER", m_addPrinter),
             "DRAVENHOLT_ADD_PRINTER names no add_printer.exe");
    QVERIFY2(given("DRAVENHOLT_DIALOG_STATE", m_dialogState),
             "DRAVENHOLT_DIALOG_STATE names no dialog_state.exe");

    // In the build folder, not in /tmp: wine's folder browser does not select the folder it
    // opens on when a folder on the way has entries coming and going, as /tmp has on a busy
    // machine, and Return then takes the Desktop.
    m_work.emplace(m_build + QStringLiteral("/dravenholt-windows-program.XXXXXX"));
    QVERIFY(m_work->isValid());
    // A prefix of the test's own, made afresh: wine takes the print server's printers and its
    // default into it when the first process starts.
    m_prefix = m_work->filePath(QStringLiteral("wine-prefix"));
    qputenv("DRAVENHOLT_WINE_PREFIX", QFile::encodeName(m_prefix));
    m_log = m_work->filePath(QStringLiteral("calls.log"));
    qputenv("DRAVENHOLT_STANDIN_LOG", QFile::encodeName(m_log));

    const Output lpadmin =
        Host(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("Beta")});
    QVERIFY2(lpadmin.exitCode == 0, qPrintable(QStringLiteral("lpadmin -d Beta: ") + lpadmin.text));
    const Output made = Wine(
        {QStringLiteral("cmd"), QStringLiteral("/c"), QStringLiteral("exit"), QStringLiteral("0")});
    QVERIFY2(made.exitCode == 0, qPrintable(QStringLiteral("the wine prefix: ") + made.text));
    const QString device = Registry(DeviceKey, QStringLiteral("Device"));
    QVERIFY2(device.startsWith(QStringLiteral("Beta,")),
             qPrintable(QStringLiteral("wine did not take the print server's default Beta: "
                                       "Device is '%1'")
                            .arg(device)));
    // Beside the print server's queues, a printer named as Windows printers are, with a blank.
    const Output printers =
        Wine({m_addPrinter, QStringLiteral("Front Desk"), QStringLiteral("Alpha")});
    QVERIFY2(
        printers.exitCode == 0,
        qPrintable(QStringLiteral("the printer Front Desk could not be added: ") + printers.text));
    QVERIFY2(printers.text.trimmed() == QStringLiteral("Alpha\nBeta\nFront Desk\nGamma"),
             qPrintable(QStringLiteral("the spooler lists: ") + printers.text));

    // The stand-in answers as the office: its class under the office's name.
    const QString standIn = WindowsPath(m_standIn);
    QVERIFY2(
        !standIn.isEmpty(),
        qPrintable(QStringLiteral("winepath gave no Windows path for the stand-in ") + m_standIn));
    for (const QString& root : {QStringLiteral("HKCU"), QStringLiteral("HKLM")}) {
        DRIVE(SetRegistry(
            root + QStringLiteral("\\Software\\Classes\\com.sun.star.ServiceManager\\CLSID"), {},
            StandInClass));
        DRIVE(SetRegistry(root + QStringLiteral("\\Software\\Classes\\CLSID\\") + StandInClass +
                              QStringLiteral("\\LocalServer32"),
                          {}, standIn));
    }

    // The files: two picked in the chooser, a tree of two levels added as a folder.
    for (const char* name : {"files/First.ods", "files/Second #2.ods", "tree/Top.ods",
                             "tree/level 2/Deep.ods", "tree/level 2/Other.txt"}) {
        QVERIFY(WriteFile(m_work->filePath(QString::fromUtf8(name)), "stand-in sheet\n"));
    }

    const Output install = Host(QStringLiteral("cmake"),
                                {QStringLiteral("--install"), m_build, QStringLiteral("--prefix"),
                                 m_work->filePath(QStringLiteral("portable"))});
    QVERIFY2(install.exitCode == 0,
             qPrintable(QStringLiteral("the portable folder could not be made: ") + install.text));
}

void WindowsProgramTest::cleanup()
{
    const auto next = qScopeGuard([&] { m_driver.ClearFailure(); });
    if (QTest::currentTestFailed()) {
        // What the screen showed when the test failed, beside the test's output.
        const QString shot =
            QDir::current().filePath(QStringLiteral("test_windows_program-%1.png")
                                         .arg(QString::fromLatin1(QTest::currentTestFunction())));
        const QString saved = m_driver.SaveFailureScreen(shot);
        qInfo("the windows shown: %s; the screen: %s; the stand-in's calls:\n%s",
              qPrintable(m_driver.DescribeShown()), qPrintable(saved.isEmpty() ? shot : saved),
              qPrintable(StandInLog()));
    }
    if (m_program.state() != QProcess::NotRunning) {
        // A copy left over from a failure: the next starts on a session of its own.
        m_program.kill();
        m_program.waitForFinished(10000);
        NewWineSession();
    }
}

void WindowsProgramTest::cleanupTestCase()
{
    if (m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished(10000);
    }
    if (m_work)
        NewWineSession();
}

void WindowsProgramTest::typicalRun()
{
    DRIVE(StartCopy(QStringLiteral("first start")));
    // Without a window manager wine draws no frame: the window is the client area the program
    // sets. A box instead is the office check's: the question of a missing office (500 x 183:
    // the stand-in's class is not found), or that the office did not start (it ended before it
    // registered, or COM stopped waiting for it). The stand-in's log, and the class as
    // registered, say how far it came.
    if (m_main.geometry.size() != QSize(536, 381)) {
        const Output registered = Wine({QStringLiteral("reg"), QStringLiteral("query"),
                                        QStringLiteral("HKCU\\Software\\Classes\\CLSID\\") +
                                            StandInClass + QStringLiteral("\\LocalServer32")});
        QFAIL(qPrintable(QStringLiteral("the window is %1 x %2, not 536 x 381; the stand-in's "
                                        "log: %3; LocalServer32: %4; the program said: %5")
                             .arg(m_main.geometry.width())
                             .arg(m_main.geometry.height())
                             .arg(StandInLog(), registered.text.simplified(), ProgramOutput())));
    }

    // The printers: the combo lists the spooler's printers; Gamma, the last, is chosen and kept.
    DRIVE(m_driver.ChooseInList(m_main, PrinterList, {QStringLiteral("End")}));
    DRIVE(WaitForRegistry(SettingsKey, QStringLiteral("Combo1"),
                          QRegularExpression(QStringLiteral("^3$")), 30000));

    // The samples beside the program; the offer to open their folder is declined with Escape.
    DRIVE(m_driver.Click(m_main, SamplesButton));
    TopWindow offer;
    DRIVE(m_driver.WaitForWindow(QStringLiteral("^Dravenholt$"), m_program.processId(), 20000,
                                 offer));
    DRIVE(m_driver.Answer(offer, QStringLiteral("Escape")));
    DRIVE(m_driver.WaitForRows(m_main, ListRows, 3, 20000));

    // Two files typed into the system's open-file dialog, then the folder tree with the
    // extension ods.
    const QString files = m_work->filePath(QStringLiteral("files"));
    const QString tree = m_work->filePath(QStringLiteral("tree"));
    DRIVE(AddFiles(files, {QStringLiteral("First.ods"), QStringLiteral("Second #2.ods")}, 5));
    // The shell's folder browser opens on the folder chosen last time, as the settings hold it.
    DRIVE(SetRegistry(SettingsKey, QStringLiteral("LastFolder"), WindowsPath(tree)));
    DRIVE(AddFolder(tree, 7));
    // What the run's record is to name, as wine names the files.
    QStringList expectedRecorded;
    for (const char* sample : {"Invoice 1047.ods", "Sales Summary 2026.ods", "Train Timetable.ods"})
        expectedRecorded << WindowsPath(m_work->filePath(QStringLiteral("portable/Samples/")) +
                                        QString::fromUtf8(sample));
    for (const char* file :
         {"files/First.ods", "files/Second #2.ods", "tree/Top.ods", "tree/level 2/Deep.ods"})
        expectedRecorded << WindowsPath(m_work->filePath(QString::fromUtf8(file)));

    // The run: each file loaded, printed on Gamma and closed, in the list's order. wine's
    // spooler cannot list jobs, so each file is reported as one that may not have printed, in a
    // box the run waits on; while the first is open the run has made Gamma the default printer.
    DRIVE(m_driver.Click(m_main, StartButton));
    QString defaultDuring;
    int boxes = 0;
    const bool answered = AnswerBoxes(
        8, boxes, [&] { defaultDuring = Registry(DeviceKey, QStringLiteral("Device")); });
    const QString calls = StandInLog();
    qInfo("the stand-in's calls:\n%s", qPrintable(calls));
    QVERIFY2(answered && boxes == 8,
             qPrintable(QStringLiteral("the run showed %1 boxes, not one for each of the 7 files "
                                       "and its end (the folder chosen last: '%2'; the files "
                                       "loaded are in the calls above): %3")
                            .arg(boxes)
                            .arg(Registry(SettingsKey, QStringLiteral("LastFolder")),
                                 m_driver.Failure())));
    QVERIFY2(defaultDuring.startsWith(QStringLiteral("Gamma,")),
             qPrintable(QStringLiteral("during the run the default printer was '%1', not Gamma")
                            .arg(defaultDuring)));
    QStringList loads;
    QRegularExpressionMatchIterator load =
        QRegularExpression(QStringLiteral("loadComponentFromURL\\(text:\"([^\"]*)"))
            .globalMatch(calls);
    while (load.hasNext())
        loads << load.next().captured(1).section(u'/', -1);
    const QStringList expectedLoads{QStringLiteral("Invoice%201047.ods"),
                                    QStringLiteral("Sales%20Summary%202026.ods"),
                                    QStringLiteral("Train%20Timetable.ods"),
                                    QStringLiteral("First.ods"),
                                    QStringLiteral("Second%20%232.ods"),
                                    QStringLiteral("Top.ods"),
                                    QStringLiteral("Deep.ods")};
    QVERIFY2(loads == expectedLoads,
             qPrintable(QStringLiteral("the files loaded were, in order: %1 (expected %2)")
                            .arg(loads.join(u' '), expectedLoads.join(u' '))));
    // Each file: loaded, printed on Gamma, closed, before the next is loaded.
    QStringList sequence;
    QRegularExpressionMatchIterator call =
        QRegularExpression(QStringLiteral("loadComponentFromURL|setPrinter|executeDispatch|print "
                                          "Document#[0-9]+ on \"Gamma\"|\\.close\\("))
            .globalMatch(calls);
    while (call.hasNext())
        sequence << call.next().captured().replace(
            QRegularExpression(QStringLiteral("^print Document#[0-9]+ on ")),
            QStringLiteral("printed on "));
    QStringList expectedSequence;
    for (qsizetype i = 0; i < expectedLoads.size(); ++i)
        expectedSequence << QStringLiteral("loadComponentFromURL") << QStringLiteral("setPrinter")
                         << QStringLiteral("executeDispatch")
                         << QStringLiteral("printed on \"Gamma\"") << QStringLiteral(".close(");
    QVERIFY2(sequence == expectedSequence,
             qPrintable(QStringLiteral("the office calls ran: %1 (expected %2)")
                            .arg(sequence.join(u' '), expectedSequence.join(u' '))));

    // The run's record lists the entries as the list holds them: Windows paths, as the samples
    // are found beside the program, as typed into the chooser and as the folder command joins
    // them.
    const QStringList record = LatestRecord();
    QVERIFY2(!record.isEmpty(), "the run left no record in %LOCALAPPDATA%\\Dravenholt\\runs");
    QStringList recorded;
    for (const QString& line : record.mid(1))
        recorded << line.section(u'\t', 1, 1);
    // Only the entries that differ: QTest cuts a long message short.
    QStringList differing;
    for (qsizetype i = 0; i < std::max(recorded.size(), expectedRecorded.size()); ++i) {
        if (recorded.value(i) != expectedRecorded.value(i))
            differing << QStringLiteral("entry %1 is '%2', not the Windows path '%3'")
                             .arg(i + 1)
                             .arg(recorded.value(i), expectedRecorded.value(i));
    }
    QVERIFY2(differing.isEmpty(), qPrintable(QStringLiteral("the run's record: ") +
                                             differing.join(QStringLiteral("; "))));

    DRIVE(WaitForRegistry(DeviceKey, QStringLiteral("Device"),
                          QRegularExpression(QStringLiteral("^Beta,")), 30000));

    // Closed as a Windows user closes it: Alt+F4 on the window.
    DRIVE(CloseWithKeys(QStringLiteral("first copy")));
    // The office COM started for the copy ends once the copy let go of it.
    DRIVE(WaitForNoOffice(QStringLiteral("that ended normally")));
}

// Closed with WM_CLOSE while the office is busy loading a file (the stand-in would take 30 s
// over it) and a second file waits: the program gives the office up, ending the office process
// COM started for it, and ends within seconds; it prints nothing more, shows no box, leaves no
// office process, and the user's default printer is back.
void WindowsProgramTest::closedDuringASlowLoadEndsAtOnce()
{
    const QString files = m_work->filePath(QStringLiteral("files"));
    QVERIFY(WriteFile(files + QStringLiteral("/Slow.ods"), "wait 30000\n"));
    QVERIFY(ClearStandInLog());
    DRIVE(StartCopy(QStringLiteral("second start")));
    // This time the user's default is a printer named as Windows printers are, with a blank, and
    // not one of the print server's queues: the run puts exactly it back. Set once the program
    // runs, for wine makes the print server's default the user's when a process first loads its
    // printers.
    const QString frontDesk = QStringLiteral("Front Desk,wineps.drv,FILE:");
    DRIVE(SetRegistry(DeviceKey, QStringLiteral("Device"), frontDesk));
    DRIVE(AddFiles(files, {QStringLiteral("Slow.ods"), QStringLiteral("First.ods")}, 2));
    DRIVE(m_driver.Click(m_main, StartButton));
    DRIVE(m_driver.WaitForText(m_log, QStringLiteral("loadComponentFromURL"), 10000));
    DRIVE(WaitForRegistry(DeviceKey, QStringLiteral("Device"),
                          QRegularExpression(QStringLiteral("^Gamma,")), 30000));

    QElapsedTimer clock;
    clock.start();
    const Output posted = Wine({m_postClose, QStringLiteral("Dravenholt")});
    QVERIFY2(posted.exitCode == 0,
             qPrintable(QStringLiteral("no window titled Dravenholt to post WM_CLOSE to: ") +
                        posted.text));
    // Until the program has ended, no other window shows.
    QStringList shown;
    while (m_program.state() != QProcess::NotRunning && clock.elapsed() < 60000) {
        for (const TopWindow& window : m_driver.Shown()) {
            if (window.id != m_main.id && !shown.contains(window.Describe()))
                shown << window.Describe();
        }
        m_program.waitForFinished(50);
    }
    const qint64 took = clock.elapsed();
    QVERIFY2(m_program.state() == QProcess::NotRunning,
             qPrintable(QStringLiteral("the program still runs %1 ms after WM_CLOSE; it shows: %2")
                            .arg(took)
                            .arg(m_driver.DescribeShown())));
    qInfo("from WM_CLOSE to the program's end: %lld ms", took);
    QVERIFY2(shown.isEmpty(),
             qPrintable(QStringLiteral("after WM_CLOSE the program showed: ") + shown.join(u'|')));
    QVERIFY2(took <= 15000,
             qPrintable(QStringLiteral("the program ended %1 ms after WM_CLOSE").arg(took)));
    DRIVE(WaitForNoOffice(QStringLiteral("closed during its load")));
    const QString calls = StandInLog();
    QVERIFY2(calls.count(QStringLiteral("loadComponentFromURL")) == 1,
             qPrintable(QStringLiteral("after WM_CLOSE the run went on: %1 files loaded; the "
                                       "calls:\n%2")
                            .arg(calls.count(QStringLiteral("loadComponentFromURL")))
                            .arg(calls)));
    QVERIFY2(!calls.contains(QStringLiteral("executeDispatch")),
             qPrintable(QStringLiteral("after WM_CLOSE the slow file was printed; the calls:\n") +
                        calls));
    const QString device = Registry(DeviceKey, QStringLiteral("Device"));
    QVERIFY2(device == frontDesk,
             qPrintable(QStringLiteral("after WM_CLOSE the default printer is '%1', not Front "
                                       "Desk again")
                            .arg(device)));
}

// A third copy, whose office ends in the middle of loading the first file (a crash): the file is
// recorded as not printed because the office ended, and the next file starts a new office and is
// printed.
void WindowsProgramTest::crashedOfficeIsReplaced()
{
    const QString files = m_work->filePath(QStringLiteral("files"));
    QVERIFY(WriteFile(files + QStringLiteral("/Crash.ods"), "exit\n"));
    QVERIFY(ClearStandInLog());
    NewWineSession();
    DRIVE(StartCopy(QStringLiteral("third start")));
    DRIVE(AddFiles(files, {QStringLiteral("Crash.ods"), QStringLiteral("First.ods")}, 2));
    DRIVE(m_driver.Click(m_main, StartButton));
    int boxes = 0;
    const bool answered = AnswerBoxes(3, boxes);
    const QString calls = StandInLog();
    QStringList told;
    for (const QString& line : calls.split(u'\n')) {
        if (line.contains(QRegularExpression(
                QStringLiteral("office process|exit|loadComponentFromURL|print Document"))))
            told << line;
    }
    qInfo("the stand-in's calls in the third run:\n%s", qPrintable(told.join(u'\n')));
    QVERIFY2(answered && boxes == 3,
             qPrintable(QStringLiteral("the run with a crashing office showed %1 boxes, not 3 "
                                       "(the crash, the second file, the end): %2")
                            .arg(boxes)
                            .arg(m_driver.Failure())));
    const qsizetype crashed = calls.indexOf(QStringLiteral("exit in the middle of the load"));
    QVERIFY2(crashed >= 0 && calls.indexOf(QStringLiteral("office process started"), crashed) > 0,
             "after the office's crash no new office was started for the next file");
    QVERIFY2(
        calls.contains(QRegularExpression(QStringLiteral("print Document#[0-9]* on \"Gamma\""))),
        "after the crash the second file was not printed");
    const QStringList record = LatestRecord();
    const QString first = record.value(1);
    QVERIFY2(first.section(u'\t', 1, 1) == WindowsPath(files + QStringLiteral("/Crash.ods")) &&
                 first.section(u'\t', 3, 3).contains(QStringLiteral("office ended")),
             qPrintable(QStringLiteral("the record says of the crashed file: %1 | %2")
                            .arg(first.section(u'\t', 1, 1), first.section(u'\t', 3, 3))));
    DRIVE(CloseWithKeys(QStringLiteral("third copy")));
    DRIVE(WaitForNoOffice(QStringLiteral("whose first office crashed")));
}

QTEST_GUILESS_MAIN(WindowsProgramTest)
#include "test_windows_program.moc"
