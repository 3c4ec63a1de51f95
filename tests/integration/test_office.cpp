/*
 * Drives a real office suite through the automation module and checks what the printing code
 * relies on: creating objects, loading files, error reporting, restarts and clean shutdown. One
 * ModuleAutomation, made in initTestCase, is shared by the tests that need only a working office,
 * and its office process stays up between them. Tests about shutdown, memory, start-up or a
 * refused module make an automation of their own, with its own pipe name and profile. Processes
 * are found by pipe name, so a test can count, kill or stop the office it means.
 */
#include "fakes/FakeDesktop.h"
#include "fakes/FakeDialogs.h"
#include "helpers/OfficeProcesses.h"
#include "helpers/Spreadsheets.h"
#include "platform/Failure.h"
#include "platform/automation/AutomationObject.h"
#include "platform/uno/ModuleAutomation.h"
#include "printing/OfficeCalls.h"
#include "shell/ApplicationTitle.h"
#include "shell/ErrorReport.h"
#include "shell/OfficeCheck.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include <signal.h>
#include <unistd.h>

using namespace dravenholt;
using namespace dravenholt::testing;

// Qt Test runs the slots in the order declared here, and runs a slot once for each row of its
// _data partner. State in the members carries over from one slot to the next.
class OfficeTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void createsServiceManagerDesktopAndDispatchHelper();
    void loadsExactlyTheNamedFile_data();
    void loadsExactlyTheNamedFile();
    void structMembersMatchWithoutCase();
    void missingFileFailsWithOfficeDescription();
    void unknownMemberFailsAndConnectionSurvives();
    void killedOfficeIsStartedAgain();
    void officeEndsWithTheProgram();
    void officePastItsMemoryBoundIsRenewedBetweenDocuments_data();
    void officePastItsMemoryBoundIsRenewedBetweenDocuments();
    void presenceCheck_data();
    void presenceCheck();
    void moduleFromAnotherBuildIsRefused_data();
    void moduleFromAnotherBuildIsRefused();

private:
    UnoOptions Options(const QString& name) const;

    // Holds the office profiles as well as the test files. Declared first and so destroyed last,
    // after the automation whose office uses a profile in it.
    QTemporaryDir m_dir;
    // No test clears these messages, so a box shown by one test also fails the later checks that
    // the list is empty.
    FakeDialogs m_dialogs;
    ApplicationTitle m_title;
    // Built from the two members above, which must stay declared before it.
    ErrorReport m_report{m_dialogs, m_title};
    std::unique_ptr<ModuleAutomation> m_automation;
    QString m_pipe;
};

// The name serves as pipe name and as part of the profile folder: "abc" gives pipe "abc" and
// folder "profile-abc". Two automations alive at once therefore need different names.
UnoOptions OfficeTest::Options(const QString& name) const
{
    UnoOptions options = DefaultUnoOptions();
    // One profile for each office: an office started on a profile in use hands over to the
    // running one instead of starting.
    options.profileFolder = m_dir.filePath(QStringLiteral("profile-") + name);
    options.pipeName = name;
    return options;
}

// With the variable unset the path becomes "/dravenholt-uno.so".
QString ModulePath()
{
    return qEnvironmentVariable("DRAVENHOLT_PROGRAM_DIR") + QStringLiteral("/dravenholt-uno.so");
}

void OfficeTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The process id keeps test runs going on at the same time from sharing a pipe.
    m_pipe = QStringLiteral("dravenholt-test-%1").arg(::getpid());
    m_automation = std::make_unique<ModuleAutomation>(ModulePath(), Options(m_pipe));

    QElapsedTimer clock;
    clock.start();
    m_automation->CreateObject(QStringLiteral("com.sun.star.ServiceManager"));
    // restart() returns the time so far and begins again from zero, so the warm figure does not
    // include the cold one.
    const qint64 cold = clock.restart();
    m_automation->CreateObject(QStringLiteral("com.sun.star.ServiceManager"));
    qInfo("service manager: cold %lld ms (new profile), warm %lld ms", cold, clock.elapsed());
    QVERIFY(!OfficeProcessesOnPipe(m_pipe).isEmpty());
}

void OfficeTest::cleanupTestCase()
{
    // Done here rather than left to the destructor, so that the office is let go while the rest of
    // the fixture still stands.
    m_automation.reset();
}

void OfficeTest::createsServiceManagerDesktopAndDispatchHelper()
{
    OfficeCalls writer(*m_automation, m_report);
    const ObjectRef manager = writer.CreateServiceManager();
    QVERIFY(manager);
    QVERIFY(OfficeCalls::CreateDesktop(manager));
    QVERIFY(OfficeCalls::CreateDispatchHelper(manager));
}

void OfficeTest::loadsExactlyTheNamedFile_data()
{
    // Each name after the first holds something that a path pasted unescaped into a URL could get
    // wrong. "#" would begin a fragment and cut "Sales #3.ods" to "Sales ", "?" would begin a
    // query and cut "what?.ods" to "what", and "%20" would be decoded to a space.
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << QStringLiteral("plain.ods");
    QTest::newRow("spaces in folder and name") << QStringLiteral("My Files/q 1.ods");
    QTest::newRow("hash") << QStringLiteral("Sales #3.ods");
    QTest::newRow("percent twenty") << QStringLiteral("Budget%20draft.ods");
    QTest::newRow("question mark") << QStringLiteral("what?.ods");
    QTest::newRow("non-ASCII") << QStringLiteral("Grüße Отчёт.ods");
}

// Writes the file's own name into its first cell, then loads the file as the program does and
// reads the cell back. The content, not just a successful load, tells which file was opened.
void OfficeTest::loadsExactlyTheNamedFile()
{
    QFETCH(QString, name);
    const QString path = m_dir.filePath(QStringLiteral("files/") + name);
    // One row has a folder within its name, so the parent is made from the full path.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    MakeSpreadsheet(*m_automation, path, QStringLiteral("marker of ") + name);
    // A decoy whose name is what a wrong URL would reach.
    if (name.contains(QStringLiteral("%20")))
        MakeSpreadsheet(*m_automation, m_dir.filePath(QStringLiteral("files/Budget draft.ods")),
                        QStringLiteral("decoy"));
    QVERIFY(QFile::exists(path));

    OfficeCalls writer(*m_automation, m_report);
    QElapsedTimer clock;
    clock.start();
    const ObjectRef manager = writer.CreateServiceManager();
    const ObjectRef desktop = OfficeCalls::CreateDesktop(manager);
    const ObjectRef document = writer.LoadHidden(desktop, path);
    const qint64 load = clock.restart();
    QVERIFY(document);
    QVERIFY(OfficeCalls::GetController(document));
    const ObjectRef frame = OfficeCalls::GetFrame(document);
    const qint64 getFrame = clock.restart();
    QVERIFY(frame);
    QCOMPARE(FirstCell(document), QString(QStringLiteral("marker of ") + name));
    // Opened only to be read, though the file could be written.
    QVERIFY(QFileInfo(path).isWritable());
    QVERIFY(document->Call(QStringLiteral("isReadonly"), {}).ToBool());
    // Leaves the checks above out of the time measured for closing.
    clock.restart();
    OfficeCalls::Close(document); // "Close" as the program writes it reaches the office's "close"
    qInfo("load %lld ms, controller and frame %lld ms, close %lld ms", load, getFrame,
          clock.elapsed());
    // A closed document must fail with a Failure when used, not return an empty controller.
    QVERIFY_THROWS_EXCEPTION(Failure, OfficeCalls::GetController(document));
    QVERIFY(m_dialogs.messages.isEmpty());
}

// The struct's field is read as "VALUE" to show that case is ignored, while a name that matches no
// field in any case must still fail.
void OfficeTest::structMembersMatchWithoutCase()
{
    OfficeCalls writer(*m_automation, m_report);
    const ObjectRef property =
        writer.MakePropertyValue(Text(QStringLiteral("Copies")), Variant::FromInt16(1));
    QVERIFY(property);
    QVERIFY(m_dialogs.messages.isEmpty());
    QCOMPARE(property->Get(QStringLiteral("Name")).ToText(), QStringLiteral("Copies"));
    QCOMPARE(property->Get(QStringLiteral("VALUE")).ToInt16(), qint16(1));
    QVERIFY_THROWS_EXCEPTION(Failure,
                             property->Set(QStringLiteral("NoSuchField"), Variant::FromInt16(1)));
}

void OfficeTest::missingFileFailsWithOfficeDescription()
{
    OfficeCalls writer(*m_automation, m_report);
    const ObjectRef desktop = OfficeCalls::CreateDesktop(writer.CreateServiceManager());
    try {
        writer.LoadHidden(desktop, m_dir.filePath(QStringLiteral("no such file.ods")));
        // Reached only when the load returned without throwing.
        QFAIL("loading a missing file did not fail");
    } catch (const Failure& failure) {
        // The wording is the office's own, so it is logged, and only the code and the presence of
        // a text are checked.
        qInfo("the office says: %s", qPrintable(failure.description()));
        QCOMPARE(failure.code(), FailureCode::AutomationError);
        QVERIFY(!failure.description().isEmpty());
    }
}

void OfficeTest::unknownMemberFailsAndConnectionSurvives()
{
    const ObjectRef manager =
        m_automation->CreateObject(QStringLiteral("com.sun.star.ServiceManager"));
    QVERIFY_THROWS_EXCEPTION(Failure, manager->Call(QStringLiteral("noSuchMember"), {}));
    // Uses the same manager reference as the failed call: a new connection made behind the scenes
    // would not prove that the old one survived.
    QVERIFY(OfficeCalls::CreateDesktop(manager));
}

void OfficeTest::killedOfficeIsStartedAgain()
{
    const QList<pid_t> before = OfficeProcessesOnPipe(m_pipe);
    // Relies on the shared office started in initTestCase; with nothing to kill, the rest would
    // prove nothing.
    QVERIFY(!before.isEmpty());
    for (pid_t pid : before)
        ::kill(pid, SIGKILL);
    // Killed processes take a moment to disappear. Once the list has been empty, a process found
    // at the end can only be a new office.
    QTRY_VERIFY_WITH_TIMEOUT(OfficeProcessesOnPipe(m_pipe).isEmpty(), 10000);

    // The same automation object is used on purpose: it was connected to the office just killed
    // and has to recover by itself.
    OfficeCalls writer(*m_automation, m_report);
    const ObjectRef manager = writer.CreateServiceManager();
    QVERIFY(OfficeCalls::CreateDesktop(manager));
    QVERIFY(!OfficeProcessesOnPipe(m_pipe).isEmpty());
}

void OfficeTest::officeEndsWithTheProgram()
{
    const QString pipe = m_pipe + QStringLiteral("-own");
    {
        // Lives only to the end of this block; its destruction stands in for the end of the
        // program.
        ModuleAutomation automation(ModulePath(), Options(pipe));
        automation.CreateObject(QStringLiteral("com.sun.star.ServiceManager"));
        QVERIFY(!OfficeProcessesOnPipe(pipe).isEmpty());
    }
    QTRY_VERIFY_WITH_TIMEOUT(OfficeProcessesOnPipe(pipe).isEmpty(), 10000);
}

void OfficeTest::officePastItsMemoryBoundIsRenewedBetweenDocuments_data()
{
    QTest::addColumn<int>("boundMb");
    QTest::addColumn<bool>("renewed");
    QTest::newRow("past the bound") << 1 << true;
    QTest::newRow("within the bound") << 4000 << false;
    // Zero turns the bound off; it does not mean that every office is past it.
    QTest::newRow("no bound") << 0 << false;
}

// Between two documents an office grown past the bound is ended; the next call starts a new
// one, and the one within it stays.
void OfficeTest::officePastItsMemoryBoundIsRenewedBetweenDocuments()
{
    QFETCH(int, boundMb);
    QFETCH(bool, renewed);
    const QString pipe = m_pipe + QStringLiteral("-bound");
    UnoOptions options = Options(pipe);
    options.officeMemoryBoundMb = boundMb;
    ModuleAutomation automation(ModulePath(), options);
    automation.CreateObject(QStringLiteral("com.sun.star.ServiceManager"));
    const QList<pid_t> first = OfficeProcessesOnPipe(pipe);
    // Exactly one process, so that comparing the first ids below compares whole offices.
    QCOMPARE(first.size(), 1);
    automation.BetweenDocuments();
    // Checked without waiting: an office that is to be renewed must be gone by the time
    // BetweenDocuments returns.
    QCOMPARE(OfficeProcessesOnPipe(pipe).isEmpty(), renewed);
    OfficeCalls writer(automation, m_report);
    QVERIFY(OfficeCalls::CreateDesktop(writer.CreateServiceManager()));
    const QList<pid_t> then = OfficeProcessesOnPipe(pipe);
    QCOMPARE(then.size(), 1);
    // The process id tells a renewed office from a kept one: with a bound of 1 the ids must
    // differ, with 4000 or 0 they must be equal.
    QCOMPARE(then.first() != first.first(), renewed);
}

void OfficeTest::presenceCheck_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("office");
    QTest::addColumn<bool>("stalled"); // the office is stopped (SIGSTOP) as it starts
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("box"); // how the box the check shows begins; none when empty
    const QString realOffice = DefaultUnoOptions().officeProgram;
    const QString question = QStringLiteral("Error 214878392");
    QTest::newRow("office present") << ModulePath() << realOffice << false << true << QString();
    // The folder "gone" is never created, so there is no module to load.
    QTest::newRow("module cannot load") << m_dir.filePath(QStringLiteral("gone/dravenholt-uno.so"))
                                        << realOffice << false << false << question;
    QTest::newRow("office program missing")
        << ModulePath() << QStringLiteral("/nonexistent/soffice") << false << false << question;
    // Installed, but it does not answer within the bound (here 5 s): no offer to download it.
    QTest::newRow("office too slow to answer")
        << ModulePath() << realOffice << true << true
        << QStringLiteral("The office suite did not start: it did not answer in 5 s.\r\n");
}

void OfficeTest::presenceCheck()
{
    QFETCH(QString, module);
    QFETCH(QString, office);
    QFETCH(bool, stalled);
    QFETCH(bool, present);
    QFETCH(QString, box);
    UnoOptions options = Options(m_pipe + QStringLiteral("-check"));
    options.officeProgram = office;
    if (stalled)
        options.startTimeoutMs = 5000;
    FakeDialogs dialogs;
    // Declines the download if it is offered, which is why no address may have been opened by the
    // end.
    dialogs.answers.enqueue(MessageAnswer::No);
    FakeDesktop desktop;
    QList<pid_t> stopped;
    QTimer stopper;
    // Timers fire only while events are processed, so this runs when the code under test does so
    // during its wait for the office. Looking every 10 ms catches the office early in its start.
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        for (pid_t pid : OfficeProcessesOnPipe(options.pipeName)) {
            // Records a process only if the signal reached it, and only once, though the timer
            // finds it again on later ticks.
            if (!stopped.contains(pid) && ::kill(pid, SIGSTOP) == 0)
                stopped << pid;
        }
    });
    if (stalled)
        stopper.start(10);
    {
        ModuleAutomation automation(module, options);
        QCOMPARE(OfficeCheck::FindOrOfferDownload(automation, dialogs, desktop, m_title), present);
    }
    // Must come before the final wait, which processes events too and would let the timer go on
    // stopping processes.
    stopper.stop();
    // Makes sure the slow row really held an office back, and that no other row did.
    QCOMPARE(stalled, !stopped.isEmpty());
    QCOMPARE(dialogs.messages.size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty())
        QVERIFY2(dialogs.messages.first().text.startsWith(box),
                 qPrintable(dialogs.messages.first().text));
    QVERIFY(desktop.openedUrls.isEmpty());
    // Nothing of an office that did not answer is left, stopped or not.
    QTRY_VERIFY_WITH_TIMEOUT(OfficeProcessesOnPipe(options.pipeName).isEmpty(), 10000);
}

void OfficeTest::moduleFromAnotherBuildIsRefused_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("reason");
    // The needed version is filled in from the constant, so the expected text follows when the
    // interface version is raised; the stale module itself must keep reporting 1.
    QTest::newRow("another interface version")
        << QStringLiteral(STALE_MODULE)
        << QStringLiteral("is from another version of the program (interface 1, the program "
                          "needs %1)")
               .arg(UnoModuleInterfaceVersion);
    // The reason is compared with the end of the description, so this row also requires that no
    // version numbers follow.
    QTest::newRow("no version at all") << QStringLiteral(UNVERSIONED_MODULE)
                                       << QStringLiteral("is from another version of the program");
}

// A module from another build is not called (its factory would end the test): every object
// fails to be made, with the reason.
void OfficeTest::moduleFromAnotherBuildIsRefused()
{
    QFETCH(QString, module);
    QFETCH(QString, reason);
    ModuleAutomation automation(module, Options(m_pipe + QStringLiteral("-stale")));
    // The second attempt shows that a refused module stays refused and gives the same reason
    // again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            automation.CreateObject(QStringLiteral("com.sun.star.ServiceManager"));
            QFAIL("a module from another build was used");
        } catch (const Failure& failure) {
            QCOMPARE(failure.code(), FailureCode::CannotCreateObject);
            QVERIFY2(failure.description().startsWith(
                         QStringLiteral("The office suite cannot be reached: its automation "
                                        "module ") +
                         module),
                     qPrintable(failure.description()));
            QVERIFY2(failure.description().endsWith(reason), qPrintable(failure.description()));
        }
    }
}

// Needs no display: the test runs on a QCoreApplication. The moc output is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(OfficeTest)
#include "test_office.moc"
