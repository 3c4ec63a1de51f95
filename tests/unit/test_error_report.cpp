/*
 * Checks the wording of the two error messages and how Trap turns an exception into a message box
 * while the procedure carries on. A Trap is made with a report and the tag of a procedure; each
 * guarded statement is passed to Run or Test with its number. What the statement throws is caught
 * there and goes through ErrorReport to FakeDialogs, which records the box for the test to read.
 * The recorder is shared by the tests and there is no init(), so each test that counts boxes
 * empties it first.
 */
#include "fakes/FakeDialogs.h"
#include "platform/Failure.h"
#include "shell/ApplicationTitle.h"
#include "shell/ErrorReport.h"
#include "shell/Tags.h"
#include "shell/Trap.h"

#include <QTest>

#include <stdexcept>

using namespace dravenholt;

class ErrorReportTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void layoutA_data();
    void layoutA();
    void layoutB_data();
    void layoutB();
    void reportErrorShowsWarningBox();
    void reportPrinterErrorUsesApplicationTitle();

    void trapReportsAndGoesOnWithNextStatement();
    void failureInHelperReportsCallersNumberAndSkipsRestOfHelper();
    void failedTestRunsGuardedSteps();
    void failingLoopBodyReportsOncePerPass();
    void foreignExceptionIsReportedToo();

private:
    FakeDialogs m_dialogs;
    ApplicationTitle m_title;
};

void ErrorReportTest::layoutA_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");

    // The address macro has to be a plain string literal, since it is joined to the text before it
    // at compile time.
    const QString support =
        QStringLiteral("Please email screenshot of this message to " DRAVENHOLT_SUPPORT_ADDRESS);
    QTest::newRow("ordinary") << Tags::MoveUpClick() << QStringLiteral("Index out of bounds") << 108
                              << QStringLiteral(
                                     "Index out of bounds\r\nin "
                                     "Morvath2021/08/31.Form1.PushButton3_Click at line 108\r\r") +
                                     support;
    // An empty description does not drop its line: the text then starts with the line break.
    QTest::newRow("empty description, first statement")
        << Tags::LoadSamplesClick() << QString() << 100
        << QStringLiteral("\r\nin Morvath2021/08/31.Form1.PushButton7_Click at line 100\r\r") +
               support;
    QTest::newRow("folder scan tag")
        << Tags::AddSubfolders() << QStringLiteral("x") << 160
        << QStringLiteral(
               "x\r\nin BrennickTitle2021/08/31.AddFolder.GetSubDirectories2016 at line 160\r\r") +
               support;
    QTest::newRow("odd number")
        << Tags::AddFolderClick() << QStringLiteral("d") << 333
        << QStringLiteral("d\r\nin Morvath2021/08/31.Form1.PushButton4_Click at line 333\r\r") +
               support;
}

void ErrorReportTest::layoutA()
{
    QFETCH(QString, tag);
    QFETCH(QString, description);
    QFETCH(int, number);
    QFETCH(QString, expected);
    QCOMPARE(ErrorReport::ErrorText(tag, description, number), expected);
    // The support line ends the text, with no line break after it.
    QVERIFY(!ErrorReport::ErrorText(tag, description, number).endsWith(QLatin1Char('\n')));
}

void ErrorReportTest::layoutB_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("expected");
    // The place named here is fixed and not taken from a tag. The comparison is exact, so any
    // change to the wording in ErrorReport has to be made here too.
    const QString tail = QStringLiteral(
        "\r\nHas occured in modPrinters.GetDefaultPrinter\r\nPlease contact Technical Support");
    // The code is shown as a signed decimal number. The literal fits an int, which the column type
    // requires.
    QTest::newRow("negative code")
        << -2147467259 << QStringLiteral("Unspecified error")
        << QStringLiteral("Error No: -2147467259\r\nUnspecified error") + tail;
    QTest::newRow("positive code")
        << 1801 << QStringLiteral("The printer name is invalid.")
        << QStringLiteral("Error No: 1801\r\nThe printer name is invalid.") + tail;
}

void ErrorReportTest::layoutB()
{
    QFETCH(int, code);
    QFETCH(QString, description);
    QFETCH(QString, expected);
    QCOMPARE(ErrorReport::PrinterErrorText(code, description), expected);
}

void ErrorReportTest::reportErrorShowsWarningBox()
{
    m_dialogs.messages.clear();
    ErrorReport report(m_dialogs, m_title);
    // The failure's own code, 7, does not appear in this layout; the text is made from the tag,
    // the description and the statement number 106.
    report.ReportError(Tags::FormLoad(), Failure(7, QStringLiteral("Out of memory")), 106);
    QCOMPARE(m_dialogs.messages.size(), 1);
    const auto& box = m_dialogs.messages.first();
    QCOMPARE(box.title, QStringLiteral("Application Error"));
    QCOMPARE(box.buttons, MessageButtons::Ok);
    QCOMPARE(box.icon, MessageIcon::Warning);
    QCOMPARE(box.text,
             ErrorReport::ErrorText(Tags::FormLoad(), QStringLiteral("Out of memory"), 106));
}

void ErrorReportTest::reportPrinterErrorUsesApplicationTitle()
{
    m_dialogs.messages.clear();
    // A title of its own, so that the text set here does not reach the other tests through
    // m_title.
    ApplicationTitle title;
    title.SetText(QStringLiteral("Some Title"));
    ErrorReport report(m_dialogs, title);
    report.ReportPrinterError(Failure(-5, QStringLiteral("No printer")));
    QCOMPARE(m_dialogs.messages.size(), 1);
    QCOMPARE(m_dialogs.messages.first().title, QStringLiteral("Some Title"));
    QCOMPARE(m_dialogs.messages.first().icon, MessageIcon::None);
    // Unlike the other layout, this one does show the failure's code, here -5.
    QCOMPARE(m_dialogs.messages.first().text,
             ErrorReport::PrinterErrorText(-5, QStringLiteral("No printer")));
}

void ErrorReportTest::trapReportsAndGoesOnWithNextStatement()
{
    m_dialogs.messages.clear();
    ErrorReport report(m_dialogs, m_title);
    Trap trap(report, Tags::ClearListClick());
    QStringList done;
    // Run returns true when the statement got to its end and false when it threw, so a caller can
    // tell the two apart.
    QVERIFY(trap.Run(100, [&] { done << QStringLiteral("100"); }));
    QVERIFY(!trap.Run(102, [&] {
        done << QStringLiteral("102a");
        throw Failure(35600, QStringLiteral("Index out of bounds"));
        // Not reached. Its absence from the list below shows that the exception ends the whole
        // step and not just one call in it.
        done << QStringLiteral("102b");
    }));
    // The exception stopped at the Run before, so the same trap can take the next statement.
    trap.Run(104, [&] { done << QStringLiteral("104"); });
    QCOMPARE(done,
             QStringList({QStringLiteral("100"), QStringLiteral("102a"), QStringLiteral("104")}));
    QCOMPARE(m_dialogs.messages.size(), 1);
    QCOMPARE(
        m_dialogs.messages.first().text,
        ErrorReport::ErrorText(Tags::ClearListClick(), QStringLiteral("Index out of bounds"), 102));
}

namespace {
// A helper without a trap of its own: its failures go to the caller.
void TraplessHelper(QStringList& done)
{
    done << QStringLiteral("helper start");
    throw Failure(53, QStringLiteral("File not found"));
}
} // namespace

void ErrorReportTest::failureInHelperReportsCallersNumberAndSkipsRestOfHelper()
{
    m_dialogs.messages.clear();
    ErrorReport report(m_dialogs, m_title);
    Trap trap(report, Tags::FormLoad());
    QStringList done;
    // The helper's exception passes through it to this Run, the nearest trap, so the box names 108
    // and the rest of this step is lost as well.
    trap.Run(108, [&] {
        TraplessHelper(done);
        done << QStringLiteral("after helper");
    });
    trap.Run(124, [&] { done << QStringLiteral("124"); });
    QCOMPARE(done, QStringList({QStringLiteral("helper start"), QStringLiteral("124")}));
    QCOMPARE(m_dialogs.messages.size(), 1);
    QVERIFY(m_dialogs.messages.first().text.contains(QStringLiteral("Form_Load at line 108\r\r")));
}

// A condition that throws counts as true, so the steps it guards run, after a box. A condition
// that is plainly false gives false and no box, which leaves one message from the two calls.
void ErrorReportTest::failedTestRunsGuardedSteps()
{
    m_dialogs.messages.clear();
    ErrorReport report(m_dialogs, m_title);
    Trap trap(report, Tags::FormLoad());
    // The return type has to be written out: with nothing but a throw in the body it would be
    // deduced as void.
    QVERIFY(trap.Test(104, []() -> bool { throw Failure(5, QStringLiteral("Invalid call")); }));
    QVERIFY(!trap.Test(104, [] { return false; }));
    QCOMPARE(m_dialogs.messages.size(), 1);
    // Line() gives the number of the statement last handed to the trap; here both calls used 104.
    QCOMPARE(trap.Line(), 104);
}

void ErrorReportTest::failingLoopBodyReportsOncePerPass()
{
    m_dialogs.messages.clear();
    ErrorReport report(m_dialogs, m_title);
    Trap trap(report, Tags::StartPrintingClick());
    int rest = 0;
    for (int i = 1; i <= 3; ++i) {
        // Repeated failures are not merged: three passes with the same error at the same number
        // give three boxes, and the statement after it still runs each time, so rest ends at 3.
        trap.Run(112, [&] { throw Failure(35600, QStringLiteral("Index out of bounds")); });
        trap.Run(114, [&] { ++rest; });
    }
    QCOMPARE(m_dialogs.messages.size(), 3);
    QCOMPARE(rest, 3);
}

void ErrorReportTest::foreignExceptionIsReportedToo()
{
    m_dialogs.messages.clear();
    ErrorReport report(m_dialogs, m_title);
    Trap trap(report, Tags::AddFilesClick());
    // For a standard exception the what() text takes the place of the description and so opens the
    // message.
    trap.Run(112, [] { throw std::runtime_error("bad thing"); });
    trap.Run(114, [] { throw 42; }); // a component's own exception type
    QCOMPARE(m_dialogs.messages.size(), 2);
    QVERIFY(m_dialogs.messages.first().text.startsWith(QStringLiteral("bad thing\r\n")));
    // An int carries no text to compare, so the check is for the statement number, which is
    // reported whatever was thrown.
    QVERIFY(m_dialogs.messages.last().text.contains(QStringLiteral("at line 114")));
}

QTEST_GUILESS_MAIN(ErrorReportTest)
#include "test_error_report.moc"
