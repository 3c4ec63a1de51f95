#include "fakes/FakeComboBox.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeEventPump.h"
#include "fakes/FakeListView.h"
#include "fakes/FakePrinters.h"
#include "fakes/FakeProgressBar.h"
#include "fakes/FakeSleeper.h"
#include "fakes/FakeWindowCursor.h"
#include "fakes/RecordingAutomation.h"
#include "printing/PrintRun.h"
#include "shell/ApplicationTitle.h"
#include "shell/ErrorReport.h"

#include <QTest>

#include <memory>

using namespace dravenholt;

class PrintRunTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();

    void emptyListOnlySaysSo();
    void progressPerPosition_data();
    void progressPerPosition();
    void barShowsShareBeforeTheFilesCalls();
    void secondClickDuringRunDoesNothing();
    void entriesAddedDuringRunAreNotPrinted();
    void entriesRemovedDuringRunPrintNothing();
    void failedLoadInTheMiddlePrintsNothingForIt();
    void defaultPrinterRestoredEvenWhenAllFails();
    void unreadableDefaultShowsPrinterReport();
    void closingTheWindowStopsAndRestoresDefault();
    void fileNameOfPath_data();
    void fileNameOfPath();

private:
    void Fill(int count);
    QStringList ReportedLines() const;
    QStringList Loads() const;
    QList<bool> DispatchFrames() const;

    FakeListView m_list;
    FakeProgressBar m_bar;
    FakeComboBox m_combo;
    FakeWindowCursor m_cursor;
    FakePrinters m_printers;
    RecordingAutomation m_automation;
    FakeDialogs m_dialogs;
    ApplicationTitle m_title;
    ErrorReport m_report{m_dialogs, m_title};
    FakeEventPump m_events;
    FakeSleeper m_sleeper;
    std::unique_ptr<PrintRun> m_run;
};

void PrintRunTest::init()
{
    m_list = FakeListView();
    m_bar = FakeProgressBar();
    m_combo = FakeComboBox();
    m_combo.items = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    m_combo.selected = 1;
    m_cursor = FakeWindowCursor();
    m_printers = FakePrinters();
    m_printers.installed = m_combo.items;
    m_printers.defaultPrinter = QStringLiteral("A");
    m_automation.calls.clear();
    m_automation.refuseCreate = false;
    // Documents whose name says "corrupt", and the empty path, do not load.
    m_automation.answer = [this](const RecordedCall& call) -> Variant {
        if (call.member == QStringLiteral("loadComponentFromURL")) {
            const QString url = call.arguments.at(0).ToText();
            if (url.isEmpty() || url.contains(QStringLiteral("corrupt")))
                throw Failure(FailureCode::AutomationError,
                              QStringLiteral("type detection failed"));
            return Variant::FromObject(m_automation.NewObject(QStringLiteral("document ") + url));
        }
        if (call.kind == QStringLiteral("call"))
            return Variant::FromObject(m_automation.NewObject(call.member));
        return {};
    };
    m_dialogs.messages.clear();
    m_dialogs.onMessage = nullptr;
    m_events = FakeEventPump();
    m_sleeper = FakeSleeper();
    m_run = std::make_unique<PrintRun>(PrintRunServices{m_list, m_bar, m_combo, m_cursor,
                                                        m_printers, m_automation, m_report,
                                                        m_dialogs, m_title, m_events, m_sleeper});
}

void PrintRunTest::Fill(int count)
{
    for (int i = 1; i <= count; ++i)
        m_list.AppendEntry(QStringLiteral("/data/file %1.ods").arg(i));
}

QStringList PrintRunTest::ReportedLines() const
{
    return m_dialogs.Lines();
}

QStringList PrintRunTest::Loads() const
{
    QStringList urls;
    for (const auto& call : m_automation.calls) {
        if (call.member == QStringLiteral("loadComponentFromURL"))
            urls << call.arguments.at(0).ToText();
    }
    return urls;
}

// For each print request: whether it went to a frame at all.
QList<bool> PrintRunTest::DispatchFrames() const
{
    QList<bool> frames;
    for (const auto& call : m_automation.calls) {
        if (call.member == QStringLiteral("executeDispatch"))
            frames << bool(call.arguments.at(0).ToObject());
    }
    return frames;
}

void PrintRunTest::emptyListOnlySaysSo()
{
    m_run->PushButton2_Click();
    QCOMPARE(ReportedLines(), QStringList{QStringLiteral("No files added.")});
    QCOMPARE(m_dialogs.messages.first().title, QStringLiteral("Dravenholt"));
    QVERIFY(m_printers.defaultChanges.isEmpty());
    QVERIFY(m_bar.values.isEmpty());
    QVERIFY(m_bar.captions.isEmpty());
    QVERIFY(m_automation.calls.isEmpty());
    QVERIFY(!m_run->IsPrinting());
}

void PrintRunTest::progressPerPosition_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<QList<double>>("shown");
    QTest::newRow("one entry") << 1 << QList<int>{1} << QList<double>{100};
    QTest::newRow("three entries") << 3 << QList<int>{1, 2, 3} << QList<double>{33, 66, 100};
    // 29 / 100 * 100 is 28.999... in double precision.
    QTest::newRow("100 entries") << 100 << QList<int>{29, 57, 58, 100}
                                 << QList<double>{28, 56, 57, 100};
}

void PrintRunTest::progressPerPosition()
{
    QFETCH(int, count);
    QFETCH(QList<int>, positions);
    QFETCH(QList<double>, shown);
    Fill(count);
    m_run->PushButton2_Click();

    QCOMPARE(m_bar.values.size(), count + 1);
    for (qsizetype k = 0; k < positions.size(); ++k)
        QCOMPARE(m_bar.values.at(positions.at(k) - 1), shown.at(k));
    QCOMPARE(m_bar.values.last(), 0.0);
    QCOMPARE(m_bar.captions.first(), QStringLiteral("Processing: file 1.ods"));
    QCOMPARE(m_bar.captions.last(), QStringLiteral("Progress Bar"));
    QCOMPARE(Loads().size(), count);
    QCOMPARE(m_events.yields, count);
    QCOMPARE(m_sleeper.waits, QList<int>(count, 5000));
    QCOMPARE(ReportedLines(), QStringList{QStringLiteral("Done.")});
    QCOMPARE(m_printers.defaultChanges, QStringList({QStringLiteral("B"), QStringLiteral("A")}));
    QCOMPARE(m_cursor.shape, CursorShape::Standard);
    QVERIFY(!m_run->IsPrinting());
}

void PrintRunTest::barShowsShareBeforeTheFilesCalls()
{
    Fill(3);
    QStringList order;
    m_events.onYield = [&](int) {
        order << QStringLiteral("yield %1 loads %2").arg(m_bar.value).arg(Loads().size());
    };
    m_run->PushButton2_Click();
    QCOMPARE(order,
             QStringList({QStringLiteral("yield 33 loads 0"), QStringLiteral("yield 66 loads 1"),
                          QStringLiteral("yield 100 loads 2")}));
    QCOMPARE(Loads(), QStringList({QStringLiteral("file:///data/file%201.ods"),
                                   QStringLiteral("file:///data/file%202.ods"),
                                   QStringLiteral("file:///data/file%203.ods")}));
    QCOMPARE(DispatchFrames(), QList<bool>({true, true, true}));
}

void PrintRunTest::secondClickDuringRunDoesNothing()
{
    Fill(2);
    m_events.onYield = [&](int yield) {
        if (yield == 1) {
            QVERIFY(m_run->IsPrinting());
            m_run->PushButton2_Click();
        }
    };
    m_run->PushButton2_Click();
    QCOMPARE(Loads().size(), 2);
    QCOMPARE(ReportedLines(), QStringList{QStringLiteral("Done.")});
    QCOMPARE(m_printers.defaultChanges.size(), 2);
}

void PrintRunTest::entriesAddedDuringRunAreNotPrinted()
{
    Fill(3);
    m_events.onYield = [&](int yield) {
        if (yield == 1)
            m_list.AppendEntry(QStringLiteral("/data/late.ods"));
    };
    m_run->PushButton2_Click();
    QCOMPARE(m_bar.values.mid(0, 3), QList<double>({33, 50, 75}));
    QCOMPARE(Loads().size(), 3);
    QVERIFY(!Loads().join(QLatin1Char(' ')).contains(QStringLiteral("late")));
}

void PrintRunTest::entriesRemovedDuringRunPrintNothing()
{
    Fill(3);
    m_events.onYield = [&](int yield) {
        if (yield == 1)
            m_list.ClearEntries();
    };
    m_run->PushButton2_Click();
    // Positions 2 and 3 are gone: their path cannot be read and the share cannot be worked out,
    // and nothing of position 1 is printed again.
    QCOMPARE(Loads(),
             QStringList({QStringLiteral("file:///data/file%201.ods"), QString(), QString()}));
    QCOMPARE(DispatchFrames(), QList<bool>({true, false, false}));
    QCOMPARE(m_bar.values, QList<double>({33, 0}));
    const QStringList lines = ReportedLines();
    QCOMPARE(lines.count(QStringLiteral("112")), 2);
    QCOMPARE(lines.count(QStringLiteral("114")), 2);
    QVERIFY(m_dialogs.messages.at(1).text.startsWith(QStringLiteral("Division by zero\r\n")));
    QCOMPARE(lines.last(), QStringLiteral("Done."));
    QCOMPARE(m_printers.defaultPrinter, QStringLiteral("A"));
}

void PrintRunTest::failedLoadInTheMiddlePrintsNothingForIt()
{
    m_list.entries = {QStringLiteral("/d/one.ods"), QStringLiteral("/d/corrupt.ods"),
                      QStringLiteral("/d/three.ods")};
    m_run->PushButton2_Click();
    QCOMPARE(DispatchFrames(), QList<bool>({true, false, true}));
    QCOMPARE(ReportedLines(),
             QStringList({QStringLiteral("124"), QStringLiteral("128"), QStringLiteral("130"),
                          QStringLiteral("140"), QStringLiteral("Done.")}));
    QVERIFY(
        m_dialogs.messages.first().text.startsWith(QStringLiteral("type detection failed\r\n")));
    QCOMPARE(m_printers.defaultPrinter, QStringLiteral("A"));
}

void PrintRunTest::defaultPrinterRestoredEvenWhenAllFails()
{
    Fill(2);
    m_automation.refuseCreate = true;
    m_run->PushButton2_Click();
    QCOMPARE(m_printers.defaultChanges, QStringList({QStringLiteral("B"), QStringLiteral("A")}));
    QCOMPARE(ReportedLines().last(), QStringLiteral("Done."));
    QVERIFY(ReportedLines().contains(QStringLiteral("120")));
    QVERIFY(!m_run->IsPrinting());
}

void PrintRunTest::unreadableDefaultShowsPrinterReport()
{
    Fill(1);
    m_printers.defaultUnreadable = true;
    m_run->PushButton2_Click();
    QVERIFY(m_dialogs.messages.first().text.startsWith(QStringLiteral(
        "Error No: -2147467259\r\nThe default printer cannot be read\r\nHas occured in")));
    QCOMPARE(m_dialogs.messages.first().title, QStringLiteral("Dravenholt"));
    QCOMPARE(ReportedLines().last(), QStringLiteral("Done."));
}

void PrintRunTest::closingTheWindowStopsAndRestoresDefault()
{
    Fill(3);
    m_events.onYield = [&](int yield) {
        if (yield == 2)
            m_events.RequestEnd();
    };
    m_run->PushButton2_Click();
    QCOMPARE(Loads().size(), 1);
    QCOMPARE(m_printers.defaultChanges, QStringList({QStringLiteral("B"), QStringLiteral("A")}));
    QVERIFY(m_dialogs.messages.isEmpty());
    QVERIFY(!m_run->IsPrinting());
}

void PrintRunTest::fileNameOfPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("ordinary") << QStringLiteral("/data/Sales 2020.ods")
                              << QStringLiteral("Sales 2020.ods");
    QTest::newRow("no separator") << QStringLiteral("Sales.ods") << QStringLiteral("Sales.ods");
    QTest::newRow("trailing separator") << QStringLiteral("/data/") << QString();
    QTest::newRow("percent in name")
        << QStringLiteral("/d/100%p done.ods") << QStringLiteral("100%p done.ods");
}

void PrintRunTest::fileNameOfPath()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(GetFileName(path), name);
}

QTEST_GUILESS_MAIN(PrintRunTest)
#include "test_print_run.moc"
