#include "fakes/FakeComboBox.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeEventPump.h"
#include "fakes/FakeFileSystem.h"
#include "fakes/FakeJournal.h"
#include "fakes/FakeListView.h"
#include "fakes/FakePrinters.h"
#include "fakes/FakeProgressBar.h"
#include "fakes/FakeRunRecords.h"
#include "fakes/FakeSleeper.h"
#include "fakes/FakeWindowCursor.h"
#include "fakes/RecordingAutomation.h"
#include "platform/Failure.h"
#include "printing/PrintRun.h"
#include "shell/ApplicationTitle.h"
#include "shell/ErrorReport.h"

#include <QDateTime>
#include <QTest>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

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
    void eachFileIsConfirmedWithThePrintSystem();
    void eachFileIsMatchedWithItsOwnJob();
    void fileThatDidNotReachThePrinterIsReported_data();
    void fileThatDidNotReachThePrinterIsReported();
    void printerThatCannotBeTheTargetPrintsNothing_data();
    void printerThatCannotBeTheTargetPrintsNothing();
    void noneChosenPrintsOnTheDefault();
    void confirmedWhateverHistoryIsKept_data();
    void confirmedWhateverHistoryIsKept();
    void printSystemGoneAfterHandOverMayNotHavePrinted();
    void officeGoneUnderAFileNamesItOnce_data();
    void officeGoneUnderAFileNamesItOnce();
    void spoolerThatCannotListJobsStillPrints();
    void eachRunIsRecorded();
    void recordIsOneLinePerEntry();
    void stoppedRunRecordsEveryEntry();
    void recordThatCannotBeKeptIsSaidOnce();
    void windowsPathsAreWrittenAsTheListShowsThem();
    void printerTheOfficeDoesNotKnowIsReportedForEachFile();
    void defaultComesBackAsTheUserHadIt_data();
    void defaultComesBackAsTheUserHadIt();
    void switchIsJournalledBeforeItIsMade();
    void killedRunsAreRepairedAtStart_data();
    void killedRunsAreRepairedAtStart();

private:
    void Fill(int count);
    QStringList ReportedLines() const;
    QStringList Loads() const;
    QList<bool> DispatchFrames() const;

    std::optional<FakeListView> m_list;
    std::optional<FakeProgressBar> m_bar;
    std::optional<FakeComboBox> m_combo;
    std::optional<FakeWindowCursor> m_cursor;
    std::optional<FakePrinters> m_printers;
    std::optional<FakeJournal> m_journal;
    FakeFileSystem m_fileSystem;
    FakeRunRecords m_records;
    RecordingAutomation m_automation;
    // What the office's print of a document makes on the print system; by default a completed
    // job named after the file, on the document's printer.
    std::function<void(const QString& name)> m_onPrint;
    QString m_loaded;
    FakeDialogs m_dialogs;
    ApplicationTitle m_title;
    ErrorReport m_report{m_dialogs, m_title};
    std::optional<FakeEventPump> m_events;
    std::optional<FakeSleeper> m_sleeper;
    std::unique_ptr<PrintRun> m_run;
};

void PrintRunTest::init()
{
    m_list.emplace();
    m_bar.emplace();
    m_combo.emplace();
    m_combo->items = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    m_combo->selected = 1;
    m_cursor.emplace();
    m_printers.emplace();
    m_printers->installed = m_combo->items;
    m_printers->defaultPrinter = QStringLiteral("A");
    m_journal.emplace();
    m_fileSystem.form = PathForm();
    m_records.kept.clear();
    m_records.refusal.reset();
    m_automation.calls.clear();
    m_automation.betweenDocuments = 0;
    m_automation.refuseCreate = false;
    m_automation.unknownPrinters.clear();
    m_onPrint = [this](const QString& name) {
        m_printers->AddJob(m_automation.documentPrinter, name);
    };
    // Documents whose name says "corrupt", and the empty path, do not load.
    m_automation.answer = [this](const RecordedCall& call) -> Variant {
        if (call.member == QStringLiteral("loadComponentFromURL")) {
            const QString url = call.arguments.at(0).ToText();
            if (url.isEmpty() || url.contains(QStringLiteral("corrupt")))
                throw Failure(FailureCode::AutomationError,
                              QStringLiteral("type detection failed"));
            if (url.contains(QStringLiteral("nothing")))
                return Variant::FromObject(nullptr); // the office answers with no document
            m_loaded = QUrl(url).fileName();
            return Variant::FromObject(m_automation.NewObject(QStringLiteral("document ") + url));
        }
        if (call.member == QStringLiteral("executeDispatch") && m_onPrint)
            m_onPrint(m_loaded);
        return m_automation.DefaultAnswer(call);
    };
    m_dialogs.messages.clear();
    m_dialogs.onMessage = nullptr;
    m_events.emplace();
    m_sleeper.emplace();
    m_run = std::make_unique<PrintRun>(PrintRunServices{
        *m_list, *m_bar, *m_combo, *m_cursor, *m_printers, m_fileSystem, *m_journal, m_records,
        m_automation, m_report, m_dialogs, m_title, *m_events, *m_sleeper});
}

void PrintRunTest::Fill(int count)
{
    for (int i = 1; i <= count; ++i)
        m_list->AppendEntry(QStringLiteral("/data/file %1.ods").arg(i));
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
    m_run->StartPrinting();
    QCOMPARE(ReportedLines(), QStringList{QStringLiteral("No files added.")});
    QCOMPARE(m_dialogs.messages.first().title, QStringLiteral("Dravenholt"));
    QVERIFY(m_printers->defaultChanges.isEmpty());
    QVERIFY(m_bar->values.isEmpty());
    QVERIFY(m_bar->captions.isEmpty());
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
    m_run->StartPrinting();

    QCOMPARE(m_bar->values.size(), count + 1);
    for (qsizetype k = 0; k < positions.size(); ++k)
        QCOMPARE(m_bar->values.at(positions.at(k) - 1), shown.at(k));
    QCOMPARE(m_bar->values.last(), 0.0);
    QCOMPARE(m_bar->captions.first(), QStringLiteral("Processing: file 1.ods"));
    QCOMPARE(m_bar->captions.last(), QStringLiteral("Progress Bar"));
    QCOMPARE(Loads().size(), count);
    QCOMPARE(m_events->yields, count);
    QCOMPARE(m_sleeper->waits, QList<int>(count, 5000));
    QCOMPARE(ReportedLines(), QStringList{QStringLiteral("Done.")});
    QCOMPARE(m_printers->defaultChanges, QStringList({QStringLiteral("B"), QStringLiteral("A")}));
    QCOMPARE(m_cursor->shape, CursorShape::Standard);
    QVERIFY(!m_run->IsPrinting());
}

void PrintRunTest::barShowsShareBeforeTheFilesCalls()
{
    Fill(3);
    QStringList order;
    m_events->onYield = [&](int) {
        order << QStringLiteral("yield %1 loads %2").arg(m_bar->value).arg(Loads().size());
    };
    m_run->StartPrinting();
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
    m_events->onYield = [&](int yield) {
        if (yield == 1) {
            QVERIFY(m_run->IsPrinting());
            m_run->StartPrinting();
        }
    };
    m_run->StartPrinting();
    QCOMPARE(Loads().size(), 2);
    QCOMPARE(ReportedLines(), QStringList{QStringLiteral("Done.")});
    QCOMPARE(m_printers->defaultChanges.size(), 2);
}

void PrintRunTest::entriesAddedDuringRunAreNotPrinted()
{
    Fill(3);
    m_events->onYield = [&](int yield) {
        if (yield == 1)
            m_list->AppendEntry(QStringLiteral("/data/late.ods"));
    };
    m_run->StartPrinting();
    QCOMPARE(m_bar->values.mid(0, 3), QList<double>({33, 50, 75}));
    QCOMPARE(Loads().size(), 3);
    QVERIFY(!Loads().join(QLatin1Char(' ')).contains(QStringLiteral("late")));
}

void PrintRunTest::entriesRemovedDuringRunPrintNothing()
{
    Fill(3);
    m_events->onYield = [&](int yield) {
        if (yield == 1)
            m_list->ClearEntries();
    };
    m_run->StartPrinting();
    // Positions 2 and 3 are gone: their path cannot be read and the share cannot be worked out,
    // and nothing is printed for them, neither position 1 again nor a file without a name.
    QCOMPARE(Loads(), QStringList({QStringLiteral("file:///data/file%201.ods")}));
    QCOMPARE(m_automation.betweenDocuments, 1);
    QCOMPARE(DispatchFrames(), QList<bool>({true}));
    QCOMPARE(m_bar->values, QList<double>({33, 0}));
    const QStringList lines = ReportedLines();
    QCOMPARE(lines.count(QStringLiteral("112")), 2);
    QCOMPARE(lines.count(QStringLiteral("114")), 2);
    QCOMPARE(lines.size(), 5);
    QVERIFY(m_dialogs.messages.at(1).text.startsWith(QStringLiteral("Division by zero\r\n")));
    QCOMPARE(lines.last(), QStringLiteral("Done."));
    QCOMPARE(m_printers->defaultPrinter, QStringLiteral("A"));
}

void PrintRunTest::failedLoadInTheMiddlePrintsNothingForIt()
{
    m_list->entries = {QStringLiteral("/d/one.ods"), QStringLiteral("/d/corrupt.ods"),
                       QStringLiteral("/d/nothing.ods"), QStringLiteral("/d/four.ods")};
    m_run->StartPrinting();
    // Each file the office could not open is named once, at the load, with the office's reason
    // where it gave one; nothing else is done with it: no print request, no close.
    QCOMPARE(DispatchFrames(), QList<bool>({true, true}));
    QCOMPARE(ReportedLines(),
             QStringList({QStringLiteral("124"), QStringLiteral("124"), QStringLiteral("Done.")}));
    const QString tail =
        QStringLiteral("\r\nin Morvath2021/08/31.Form1.PushButton2_Click at line 124");
    QVERIFY2(m_dialogs.messages.at(0).text.startsWith(
                 QStringLiteral("The office could not open the file: /d/corrupt.ods (type "
                                "detection failed)") +
                 tail),
             qPrintable(m_dialogs.messages.at(0).text));
    QVERIFY2(m_dialogs.messages.at(1).text.startsWith(
                 QStringLiteral("The office could not open the file: /d/nothing.ods") + tail),
             qPrintable(m_dialogs.messages.at(1).text));
    const auto closes = std::count_if(
        m_automation.calls.cbegin(), m_automation.calls.cend(),
        [](const RecordedCall& call) { return call.member == QStringLiteral("Close"); });
    QCOMPARE(closes, 2);
    QCOMPARE(m_printers->defaultPrinter, QStringLiteral("A"));
}

void PrintRunTest::defaultPrinterRestoredEvenWhenAllFails()
{
    Fill(2);
    m_automation.refuseCreate = true;
    m_run->StartPrinting();
    QCOMPARE(m_printers->defaultChanges, QStringList({QStringLiteral("B"), QStringLiteral("A")}));
    QCOMPARE(ReportedLines().last(), QStringLiteral("Done."));
    QVERIFY(ReportedLines().contains(QStringLiteral("120")));
    QVERIFY(!m_run->IsPrinting());
}

void PrintRunTest::unreadableDefaultShowsPrinterReport()
{
    Fill(1);
    m_printers->defaultUnreadable = true;
    m_run->StartPrinting();
    QVERIFY(m_dialogs.messages.first().text.startsWith(QStringLiteral(
        "Error No: -2147467259\r\nThe default printer cannot be read\r\nHas occured in")));
    QCOMPARE(m_dialogs.messages.first().title, QStringLiteral("Dravenholt"));
    QCOMPARE(ReportedLines().last(), QStringLiteral("Done."));
}

void PrintRunTest::closingTheWindowStopsAndRestoresDefault()
{
    Fill(3);
    m_events->onYield = [&](int yield) {
        if (yield == 2)
            m_events->RequestEnd();
    };
    m_run->StartPrinting();
    QCOMPARE(Loads().size(), 1);
    QCOMPARE(m_printers->defaultChanges, QStringList({QStringLiteral("B"), QStringLiteral("A")}));
    QVERIFY(m_dialogs.messages.isEmpty());
    QVERIFY(!m_run->IsPrinting());
}

void PrintRunTest::eachFileIsConfirmedWithThePrintSystem()
{
    Fill(3);
    // An older job of the user's on the printer is not taken for one of this run's.
    m_printers->AddJob(QStringLiteral("B"), QStringLiteral("file 2.ods"));
    m_run->StartPrinting();
    QCOMPARE(ReportedLines(), QStringList{QStringLiteral("Done.")});
    QCOMPARE(m_printers->jobs.value(QStringLiteral("B")).size(), 4);
    // One question when the run starts, one per file.
    QCOMPARE(m_printers->jobQueries, 1 + 3);
}

// Another program's job that reaches the printer meanwhile is not taken for a file's; a file
// whose document has a title of its own has its job named so, and that job counts.
void PrintRunTest::eachFileIsMatchedWithItsOwnJob()
{
    Fill(2);
    int printed = 0;
    m_onPrint = [&](const QString& name) {
        const QString printer = m_automation.documentPrinter;
        if (++printed == 1) {
            m_printers->AddJob(printer, QStringLiteral("Letter to the bank.odt"));
            m_printers->AddJob(printer, name, PrintJob::State::Aborted);
        } else {
            m_printers->AddJob(printer, QStringLiteral("Quarterly figures"));
        }
    };
    m_run->StartPrinting();
    QCOMPARE(ReportedLines(), QStringList({QStringLiteral("136"), QStringLiteral("Done.")}));
    QCOMPARE(
        m_dialogs.messages.first().text.section(QStringLiteral("\r\n"), 0, 0),
        QStringLiteral(
            "The file was not printed: /data/file 1.ods (job 2 on the printer B was aborted)"));
}

void PrintRunTest::fileThatDidNotReachThePrinterIsReported_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("reason");
    QTest::newRow("queue rejects jobs")
        << QStringLiteral("rejects") << QStringLiteral("the printer B does not accept jobs");
    QTest::newRow("no job, nothing said")
        << QStringLiteral("lost") << QStringLiteral("no print job reached the printer B");
    QTest::newRow("job aborted") << QStringLiteral("aborted")
                                 << QStringLiteral("job 2 on the printer B was aborted");
    QTest::newRow("job cancelled")
        << QStringLiteral("cancelled") << QStringLiteral("job 2 on the printer B was cancelled");
    QTest::newRow("queue deleted")
        << QStringLiteral("deleted") << QStringLiteral("The printer or class does not exist.");
    QTest::newRow("print system gone")
        << QStringLiteral("gone")
        << QStringLiteral("The printing service (CUPS) cannot be reached");
}

// The second of three files does not reach the printer: it alone is reported, by name, as part
// of its print request; the run goes on and ends as always.
void PrintRunTest::fileThatDidNotReachThePrinterIsReported()
{
    QFETCH(QString, what);
    QFETCH(QString, reason);
    Fill(3);
    int printed = 0;
    m_onPrint = [&](const QString& name) {
        const QString printer = m_automation.documentPrinter;
        if (++printed != 2) {
            m_printers->AddJob(printer, name);
        } else if (what == QStringLiteral("rejects")) {
            m_printers->refusing[printer] = reason;
        } else if (what == QStringLiteral("aborted")) {
            m_printers->AddJob(printer, name, PrintJob::State::Aborted);
        } else if (what == QStringLiteral("cancelled")) {
            m_printers->AddJob(printer, name, PrintJob::State::Cancelled);
        } else if (what == QStringLiteral("deleted")) {
            m_printers->installed.removeAll(printer);
        } else if (what == QStringLiteral("gone")) {
            m_printers->unreachable = true;
        }
    };
    const bool printerStays = what != QStringLiteral("deleted") && what != QStringLiteral("gone");
    m_run->StartPrinting();

    QStringList expected{QStringLiteral("136")};
    if (printerStays)
        expected << QStringLiteral("Done.");
    else
        expected << QStringLiteral("136") << QStringLiteral("Done.");
    QCOMPARE(ReportedLines(), expected);
    // Whether the job arrived is for the print system to say; gone, it cannot.
    const QString fate = what == QStringLiteral("gone") ? QStringLiteral("may not have been")
                                                        : QStringLiteral("was not");
    QCOMPARE(m_dialogs.messages.first().text.section(QStringLiteral("\r\n"), 0, 0),
             QStringLiteral("The file %1 printed: /data/file 2.ods (%2)").arg(fate, reason));
    QCOMPARE(m_dialogs.messages.first().title, QStringLiteral("Application Error"));
    QVERIFY(m_dialogs.messages.first().text.contains(
        QStringLiteral("in Morvath2021/08/31.Form1.PushButton2_Click at line 136")));
    if (printerStays)
        QCOMPARE(m_printers->defaultPrinter, QStringLiteral("A"));
    QCOMPARE(Loads().size(), 3);
}

void PrintRunTest::confirmedWhateverHistoryIsKept_data()
{
    QTest::addColumn<bool>("history");
    QTest::addColumn<bool>("follow");
    QTest::addColumn<QStringList>("reported");
    const QStringList done{QStringLiteral("Done.")};
    QTest::newRow("history kept, jobs followed") << true << true << done;
    QTest::newRow("no history, jobs followed") << false << true << done;
    QTest::newRow("history kept, no following") << true << false << done;
    // Without either nothing tells of a finished job: each is reported.
    QTest::newRow("neither") << false << false
                             << QStringList{QStringLiteral("136"), QStringLiteral("136"),
                                            QStringLiteral("Done.")};
}

// A completed job that the print system no longer lists is still known from following the
// printer's jobs since the run began.
void PrintRunTest::confirmedWhateverHistoryIsKept()
{
    QFETCH(bool, history);
    QFETCH(bool, follow);
    QFETCH(QStringList, reported);
    m_printers->keepsHistory = history;
    m_printers->canFollow = follow;
    Fill(2);
    m_run->StartPrinting();
    QCOMPARE(ReportedLines(), reported);
    QVERIFY(m_printers->followings.isEmpty()); // ended with the run
    // Before each file the office may be renewed, none of the run's documents open.
    QCOMPARE(m_automation.betweenDocuments, 2);
}

// The office handed the job over, and then the print system could not be asked: the file may
// well have printed, and the box says so rather than that it did not.
void PrintRunTest::printSystemGoneAfterHandOverMayNotHavePrinted()
{
    m_onPrint = [this](const QString& name) {
        m_printers->AddJob(m_automation.documentPrinter, name);
        m_printers->unreachable = true;
    };
    Fill(1);
    m_run->StartPrinting();
    QCOMPARE(ReportedLines(), QStringList({QStringLiteral("136"), QStringLiteral("Done.")}));
    QCOMPARE(m_dialogs.messages.first().text.section(QStringLiteral("\r\n"), 0, 0),
             QStringLiteral("The file may not have been printed: /data/file 1.ods (The printing "
                            "service (CUPS) cannot be reached)"));
}

void PrintRunTest::officeGoneUnderAFileNamesItOnce_data()
{
    QTest::addColumn<QString>("member"); // the call of the second file the office dies in
    QTest::addColumn<QString>("jobs");   // what the print system has of it: job, none, unknown
    QTest::addColumn<QStringList>("boxes");
    const QString notPrinted = QStringLiteral(
        "The file was not printed: /data/file 2.ods (the office ended unexpectedly)");
    const QString mayNot = QStringLiteral("The file may not have been printed: /data/file 2.ods "
                                          "(the office ended unexpectedly)");
    QTest::newRow("loading") << QStringLiteral("loadComponentFromURL") << QStringLiteral("none")
                             << QStringList{QStringLiteral("124 ") + notPrinted};
    QTest::newRow("making the dispatch helper")
        << QStringLiteral("createInstance") << QStringLiteral("none")
        << QStringList{QStringLiteral("126 ") + notPrinted};
    QTest::newRow("printing, no job came")
        << QStringLiteral("executeDispatch") << QStringLiteral("none")
        << QStringList{QStringLiteral("136 ") + notPrinted};
    QTest::newRow("printing, the job came")
        << QStringLiteral("executeDispatch") << QStringLiteral("job") << QStringList{};
    QTest::newRow("the wait, the job came")
        << QStringLiteral("Close") << QStringLiteral("job") << QStringList{};
    QTest::newRow("the wait, no job came") << QStringLiteral("Close") << QStringLiteral("none")
                                           << QStringList{QStringLiteral("136 ") + notPrinted};
    QTest::newRow("the wait, the print system cannot tell")
        << QStringLiteral("Close") << QStringLiteral("unknown")
        << QStringList{QStringLiteral("136 ") + mayNot};
}

// The office killed under a file (by the system, for memory) is named once, with the file it
// held: as not printed when it went before the print request or no job of it reached the print
// system, as perhaps not printed when the print system cannot tell, and not at all when the print
// system has the file's job. The next file is printed by a new office.
void PrintRunTest::officeGoneUnderAFileNamesItOnce()
{
    QFETCH(QString, member);
    QFETCH(QString, jobs);
    QFETCH(QStringList, boxes);
    Fill(3);
    const auto print = m_onPrint;
    const auto answer = m_automation.answer;
    bool gone = false;
    m_automation.answer = [&](const RecordedCall& call) -> Variant {
        const bool second = call.member == QStringLiteral("loadComponentFromURL")
                                ? call.arguments.at(0).ToText().contains(QStringLiteral("file%202"))
                                : m_loaded == QStringLiteral("file 2.ods");
        if (!gone && second && call.member == member) {
            gone = true;
            if (member == QStringLiteral("executeDispatch") && jobs == QStringLiteral("job"))
                print(m_loaded);
            if (jobs == QStringLiteral("unknown"))
                m_printers->unreachable = true;
            throw Failure(FailureCode::OfficeEnded,
                          QStringLiteral("the office ended unexpectedly"));
        }
        if (call.member == QStringLiteral("loadComponentFromURL"))
            m_printers->unreachable = false; // back for the next file
        return answer(call);
    };
    // A job that never reached the print system.
    m_onPrint = [&](const QString& name) {
        if (name != QStringLiteral("file 2.ods") || jobs != QStringLiteral("none"))
            print(name);
    };
    m_run->StartPrinting();

    QStringList shown;
    for (const auto& message : m_dialogs.messages) {
        const QString line = message.text.section(QStringLiteral(" at line "), 1)
                                 .section(QStringLiteral("\r"), 0, 0);
        shown << (line.isEmpty() ? message.text
                                 : line + QLatin1Char(' ') +
                                       message.text.section(QStringLiteral("\r\n"), 0, 0));
    }
    QCOMPARE(shown, boxes + QStringList{QStringLiteral("Done.")});
    // The third file is loaded and printed all the same.
    QVERIFY(Loads().last().contains(QStringLiteral("file%203.ods")));
    QCOMPARE(DispatchFrames().size(), member == QStringLiteral("loadComponentFromURL") ||
                                              member == QStringLiteral("createInstance")
                                          ? 2
                                          : 3);
    QCOMPARE(m_printers->defaultChanges, QStringList({QStringLiteral("B"), QStringLiteral("A")}));
}

// A spooler that lists the printers but never their jobs (wine's): every file is still printed
// on the chosen printer, with the default switched for the run, and each is reported as one
// whose print could not be confirmed, never as printed or as not printed.
void PrintRunTest::spoolerThatCannotListJobsStillPrints()
{
    m_printers->jobsUnlisted = true;
    Fill(2);
    m_run->StartPrinting();
    QCOMPARE(Loads().size(), 2);
    QCOMPARE(DispatchFrames(), QList<bool>({true, true}));
    QCOMPARE(m_printers->defaultChanges, QStringList({QStringLiteral("B"), QStringLiteral("A")}));
    QCOMPARE(ReportedLines(),
             QStringList({QStringLiteral("136"), QStringLiteral("136"), QStringLiteral("Done.")}));
    QCOMPARE(m_dialogs.messages.at(1).text.section(QStringLiteral("\r\n"), 0, 0),
             QStringLiteral("The file may not have been printed: /data/file 2.ods (The print "
                            "spooler failed to report the jobs)"));
}

// After the run its record names each file with what became of it: printed, waiting in a
// held or paused queue, or the report it had; with the printer and the print system's job.
void PrintRunTest::eachRunIsRecorded()
{
    m_list->entries = {QStringLiteral("/d/one.ods"), QStringLiteral("/d/corrupt.ods"),
                       QStringLiteral("/d/held.ods"), QStringLiteral("/d/paused.ods"),
                       QStringLiteral("/d/waits.ods")};
    m_onPrint = [this](const QString& name) {
        const QString printer = m_automation.documentPrinter;
        if (name == QStringLiteral("held.ods")) {
            m_printers->AddJob(printer, name, PrintJob::State::Held);
            m_printers->jobs[printer].last().stateMessage = QStringLiteral("held until night");
        } else if (name == QStringLiteral("paused.ods")) {
            m_printers->AddJob(printer, name, PrintJob::State::Pending);
            m_printers->jobs[printer].last().printerStopped = true;
        } else if (name == QStringLiteral("waits.ods")) {
            // The job says nothing of the printer; the printer says it was paused.
            m_printers->AddJob(printer, name, PrintJob::State::Pending);
            m_printers->paused.insert(printer, QStringLiteral("Out of toner"));
        } else {
            m_printers->AddJob(printer, name);
        }
    };
    m_run->StartPrinting();
    QCOMPARE(m_records.kept.size(), 1);
    QStringList lines = m_records.kept.first();
    QCOMPARE(lines.takeFirst(), QStringLiteral("# time\tfile\tprinter\toutcome\tjob"));
    QStringList withoutTime;
    for (const QString& line : lines) {
        QVERIFY2(
            QDateTime::fromString(line.section(QLatin1Char('\t'), 0, 0), Qt::ISODate).isValid(),
            qPrintable(line));
        withoutTime << line.section(QLatin1Char('\t'), 1);
    }
    QCOMPARE(
        withoutTime,
        QStringList({QStringLiteral("/d/one.ods\tB\tprinted\tjob 1"),
                     QStringLiteral("/d/corrupt.ods\tB\tThe office could not open the file: "
                                    "/d/corrupt.ods (type detection failed) (line 124)\t-"),
                     QStringLiteral("/d/held.ods\tB\twaiting (held: held until night)\tjob 2"),
                     QStringLiteral("/d/paused.ods\tB\twaiting (paused: the printer is "
                                    "paused)\tjob 3"),
                     QStringLiteral("/d/waits.ods\tB\twaiting (paused: Out of toner)\tjob 4")}));
    // A run of an empty list leaves no record.
    m_list->entries.clear();
    m_run->StartPrinting();
    QCOMPARE(m_records.kept.size(), 1);
}

// Names holding line breaks, tabs and backslashes are escaped (\\, \n, \r, \t): each entry is one
// line of five columns, and the escape reads back to the name. A failure's time is when the file
// failed, not when its box was answered.
void PrintRunTest::recordIsOneLinePerEntry()
{
    const QString odd = QStringLiteral("/d/a\nb\tc\rd\\e corrupt.ods");
    m_list->entries = {odd, QStringLiteral("/d/plain.ods")};
    QDateTime failedAt;
    QDateTime answeredAt;
    m_dialogs.onMessage = [&](const FakeDialogs::Message&) {
        if (failedAt.isValid())
            return;
        failedAt = QDateTime::currentDateTime();
        // Answered in a later second.
        while (QDateTime::currentDateTime().toString(Qt::ISODate) == failedAt.toString(Qt::ISODate))
            QTest::qSleep(20);
        answeredAt =
            QDateTime::fromString(QDateTime::currentDateTime().toString(Qt::ISODate), Qt::ISODate);
    };
    m_run->StartPrinting();
    QCOMPARE(m_records.kept.size(), 1);
    const QString text = m_records.kept.first().join(QLatin1Char('\n')) + QLatin1Char('\n');
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    for (const QString& line : lines)
        QVERIFY2(line.count(QLatin1Char('\t')) == 4 && !line.contains(QLatin1Char('\r')),
                 qPrintable(line));
    const QString written = lines[1].section(QLatin1Char('\t'), 1, 1);
    QCOMPARE(written, QStringLiteral("/d/a\\nb\\tc\\rd\\\\e corrupt.ods"));
    // Reversed, the escape gives the name back.
    QString back;
    for (qsizetype i = 0; i < written.size(); ++i) {
        if (written[i] != QLatin1Char('\\') || i + 1 == written.size()) {
            back += written[i];
            continue;
        }
        const QChar next = written[++i];
        back += next == QLatin1Char('n')   ? QChar(u'\n')
                : next == QLatin1Char('t') ? QChar(u'\t')
                : next == QLatin1Char('r') ? QChar(u'\r')
                                           : next;
    }
    QCOMPARE(back, odd);
    // Found a moment before its box showed, and so before the box was answered.
    const QDateTime recorded =
        QDateTime::fromString(lines[1].section(QLatin1Char('\t'), 0, 0), Qt::ISODate);
    QVERIFY2(recorded < answeredAt && recorded >= failedAt.addSecs(-1),
             qPrintable(QStringLiteral("recorded %1, the box shown %2 and answered %3")
                            .arg(recorded.toString(Qt::ISODate), failedAt.toString(Qt::ISODate),
                                 answeredAt.toString(Qt::ISODate))));
}

// A run stopped by the close of the window lists every entry it had: the file it was at, and
// those it did not reach, as stopped.
void PrintRunTest::stoppedRunRecordsEveryEntry()
{
    Fill(4);
    m_events->onYield = [&](int yield) {
        if (yield == 2)
            m_events->RequestEnd();
    };
    m_run->StartPrinting();
    QCOMPARE(m_records.kept.size(), 1);
    QStringList outcomes;
    for (const QString& line : m_records.kept.first().mid(1))
        outcomes << line.section(QLatin1Char('\t'), 1, 1) + QLatin1Char(' ') +
                        line.section(QLatin1Char('\t'), 3, 3);
    const QString stopped = QStringLiteral("not printed: the run was stopped");
    QCOMPARE(outcomes, QStringList({QStringLiteral("/data/file 1.ods printed"),
                                    QStringLiteral("/data/file 2.ods ") + stopped,
                                    QStringLiteral("/data/file 3.ods ") + stopped,
                                    QStringLiteral("/data/file 4.ods ") + stopped}));
}

// Where the backslash separates paths, the caption names the file after the last one, and the
// record writes each path as the list shows it.
void PrintRunTest::windowsPathsAreWrittenAsTheListShowsThem()
{
    m_fileSystem.form = {QLatin1Char('\\'), true};
    const QStringList paths{QStringLiteral("C:\\Users\\me\\Sales #1.ods"),
                            QStringLiteral("\\\\server\\share\\May\\b.ods")};
    m_list->entries = paths;
    m_run->StartPrinting();
    QVERIFY2(m_bar->captions.contains(QStringLiteral("Processing: Sales #1.ods")) &&
                 m_bar->captions.contains(QStringLiteral("Processing: b.ods")),
             qPrintable(m_bar->captions.join(u'|')));
    QCOMPARE(m_records.kept.size(), 1);
    QStringList written;
    for (const QString& line : m_records.kept.first().mid(1))
        written << line.section(QLatin1Char('\t'), 1, 1);
    QCOMPARE(written, paths);
    QCOMPARE(PrintRun::RecordText(QStringLiteral("a\tb\nc"), m_fileSystem.form),
             QStringLiteral("a b c"));
}

// A record that cannot be kept (a full disk, a link in the folder's place) is said once, at the
// run's end, and the run is the same otherwise.
void PrintRunTest::recordThatCannotBeKeptIsSaidOnce()
{
    m_records.refusal =
        Failure(FailureCode::PermissionDenied, QStringLiteral("/s/runs is a link, not a folder"));
    Fill(3);
    m_run->StartPrinting();
    QCOMPARE(ReportedLines(),
             QStringList({QStringLiteral("The record of this run was not kept: /s/runs is a "
                                         "link, not a folder"),
                          QStringLiteral("Done.")}));
    QCOMPARE(Loads().size(), 3);
    QCOMPARE(m_printers->defaultChanges, QStringList({QStringLiteral("B"), QStringLiteral("A")}));
}

void PrintRunTest::printerThatCannotBeTheTargetPrintsNothing_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("reason");
    QTest::newRow("none chosen and no default")
        << QString() << QStringLiteral("no printer is chosen");
    QTest::newRow("removed since start-up")
        << QStringLiteral("Gone") << QStringLiteral("there is no printer named Gone");
    QTest::newRow("print system gone")
        << QStringLiteral("unreachable") << QStringLiteral("Service Unavailable");
}

// Nothing is printed on another printer: each file is reported, the default stays.
void PrintRunTest::printerThatCannotBeTheTargetPrintsNothing()
{
    QFETCH(QString, chosen);
    QFETCH(QString, reason);
    if (chosen == QStringLiteral("unreachable")) {
        m_printers->unreachable = true;
    } else if (chosen.isEmpty()) {
        m_combo->selected = -1;
        m_printers->defaultPrinter.clear();
    } else {
        m_combo->items << chosen;
        m_combo->selected = 3;
    }
    Fill(2);
    m_run->StartPrinting();
    // The user's default is the user's own setting, read while the print system is away: no
    // report of it comes first.
    QCOMPARE(ReportedLines(),
             QStringList({QStringLiteral("136"), QStringLiteral("136"), QStringLiteral("Done.")}));
    const auto& first = m_dialogs.messages.first().text;
    QCOMPARE(first.section(QStringLiteral("\r\n"), 0, 0),
             QStringLiteral("The file was not printed: /data/file 1.ods (%1)").arg(reason));
    QVERIFY(Loads().isEmpty());
    QVERIFY(m_printers->defaultChanges.isEmpty());
    QVERIFY(!m_journal->own);
    QCOMPARE(m_bar->values, QList<double>({50, 100, 0}));
}

// With no printer chosen (the stored position is gone), the files go to the default printer,
// confirmed there, and the default is not touched.
void PrintRunTest::noneChosenPrintsOnTheDefault()
{
    m_combo->selected = -1;
    m_printers->defaultPrinter = QStringLiteral("C");
    Fill(2);
    m_run->StartPrinting();
    QCOMPARE(ReportedLines(), QStringList{QStringLiteral("Done.")});
    QCOMPARE(m_printers->jobs.value(QStringLiteral("C")).size(), 2);
    QVERIFY(m_printers->defaultChanges.isEmpty());
    QVERIFY(!m_journal->own);
}

void PrintRunTest::printerTheOfficeDoesNotKnowIsReportedForEachFile()
{
    m_automation.unknownPrinters = {QStringLiteral("B")};
    Fill(2);
    m_run->StartPrinting();
    QCOMPARE(ReportedLines(),
             QStringList({QStringLiteral("136"), QStringLiteral("136"), QStringLiteral("Done.")}));
    QCOMPARE(m_dialogs.messages.first().text.section(QStringLiteral("\r\n"), 0, 0),
             QStringLiteral("The file was not printed: /data/file 1.ods (the office cannot print "
                            "on the printer B)"));
    QVERIFY(DispatchFrames().isEmpty());
    QCOMPARE(m_printers->defaultPrinter, QStringLiteral("A"));
}

void PrintRunTest::defaultComesBackAsTheUserHadIt_data()
{
    QTest::addColumn<QString>("stored");      // the user's own default before the run
    QTest::addColumn<QString>("otherCopy");   // another copy running: what it chose, from A
    QTest::addColumn<QString>("changedTo");   // what someone makes the default during the run
    QTest::addColumn<QStringList>("changes"); // every default stored, "" for none
    QTest::addColumn<QString>("after");
    QTest::newRow("a default of their own")
        << QStringLiteral("A") << QString() << QString()
        << QStringList({QStringLiteral("B"), QStringLiteral("A")}) << QStringLiteral("A");
    QTest::newRow("none of their own: none pinned after")
        << QString() << QString() << QString() << QStringList({QStringLiteral("B"), QString()})
        << QString();
    QTest::newRow("another copy has switched it to C")
        << QStringLiteral("C") << QStringLiteral("C") << QString()
        << QStringList({QStringLiteral("B"), QStringLiteral("A")}) << QStringLiteral("A");
    QTest::newRow("changed by someone during the run")
        << QStringLiteral("A") << QString() << QStringLiteral("C")
        << QStringList{QStringLiteral("B")} << QStringLiteral("C");
}

void PrintRunTest::defaultComesBackAsTheUserHadIt()
{
    QFETCH(QString, stored);
    QFETCH(QString, otherCopy);
    QFETCH(QString, changedTo);
    QFETCH(QStringList, changes);
    QFETCH(QString, after);
    m_printers->defaultPrinter = stored;
    m_printers->environmentDefault = QStringLiteral("C"); // PRINTER=C: never what is stored
    if (!otherCopy.isEmpty())
        m_journal->running = {{QStringLiteral("A"), otherCopy}};
    m_events->onYield = [&](int) {
        if (!changedTo.isEmpty())
            m_printers->defaultPrinter = changedTo;
    };
    Fill(1);
    m_run->StartPrinting();
    QCOMPARE(m_printers->defaultChanges, changes);
    QCOMPARE(m_printers->defaultPrinter, after);
    QCOMPARE(ReportedLines(), QStringList{QStringLiteral("Done.")});
    QVERIFY(!m_journal->own);
}

void PrintRunTest::switchIsJournalledBeforeItIsMade()
{
    QList<std::optional<DefaultPrinterSwitch>> journalled;
    m_printers->onSetDefault = [&](const QString&) { journalled << m_journal->own; };
    Fill(1);
    m_run->StartPrinting();
    const DefaultPrinterSwitch change{QStringLiteral("A"), QStringLiteral("B")};
    QCOMPARE(journalled.size(), 1);
    QCOMPARE(journalled.first(), std::optional(change));
    QCOMPARE(m_journal->history, QList<DefaultPrinterSwitch>{change});
    QVERIFY(!m_journal->own); // removed once the default is back
}

void PrintRunTest::killedRunsAreRepairedAtStart_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("previous");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("forgotten");
    QTest::newRow("still switched")
        << QStringLiteral("B") << QStringLiteral("A") << true << QStringLiteral("A") << true;
    QTest::newRow("the user had none")
        << QStringLiteral("B") << QString() << true << QString() << true;
    QTest::newRow("changed since")
        << QStringLiteral("C") << QStringLiteral("A") << true << QStringLiteral("C") << true;
    // What the user had, as the print system reads it: no default. Only printers the print
    // system has go back into the user's settings.
    QTest::newRow("previous printer removed since")
        << QStringLiteral("B") << QStringLiteral("Gone") << true << QString() << true;
    QTest::newRow("previous carrying options")
        << QStringLiteral("B") << QStringLiteral("A job-hold-until=indefinite") << true << QString()
        << true;
    QTest::newRow("default unreadable")
        << QStringLiteral("B") << QStringLiteral("A") << false << QStringLiteral("B") << false;
}

void PrintRunTest::killedRunsAreRepairedAtStart()
{
    QFETCH(QString, current);
    QFETCH(QString, previous);
    QFETCH(bool, reachable);
    QFETCH(QString, after);
    QFETCH(bool, forgotten);
    m_printers->defaultPrinter = current;
    m_printers->defaultUnreadable = !reachable;
    m_journal->ended[QStringLiteral("copy-1")] = {previous, QStringLiteral("B")};
    m_run->RepairDefaultPrinter();
    QCOMPARE(m_printers->defaultPrinter, after);
    QCOMPARE(m_journal->ended.isEmpty(), forgotten);
    QVERIFY(m_dialogs.messages.isEmpty());
}

QTEST_GUILESS_MAIN(PrintRunTest)
#include "test_print_run.moc"
