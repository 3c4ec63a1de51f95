#include "helpers/JobTexts.h"
#include "printers/PrintSystem.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <functional>
#include <memory>

using namespace dravenholt;
using namespace dravenholt::testing;

namespace {

const QStringList Queues = {QStringLiteral("Alpha"), QStringLiteral("Beta"),
                            QStringLiteral("Gamma")};

QString Described(const Failure& failure)
{
    return QStringLiteral("failure %1: %2").arg(failure.code()).arg(failure.description());
}

// What the call answered, or the failure it threw as Described writes it.
QString Outcome(const std::function<QString()>& call)
{
    try {
        return call();
    } catch (const Failure& failure) {
        return Described(failure);
    }
}

// Asks until the answer is the one wanted or the time is up, and gives the last answer: a print
// system tells a job's state once it has moved on.
QList<PrintJob> JobsOnceSo(const std::function<QList<PrintJob>()>& ask,
                           const std::function<bool(const QList<PrintJob>&)>& wanted)
{
    const QDeadlineTimer deadline(20000);
    for (;;) {
        const QList<PrintJob> jobs = ask();
        if (wanted(jobs) || deadline.hasExpired())
            return jobs;
        QThread::msleep(50);
    }
}

} // namespace

Q_DECLARE_METATYPE(PrintJob::State)

// What the Printers port promises the logic, one table run against every adapter: the CUPS one
// before a private cupsd, the spooler's under wine before one, and the fake that the logic's
// tests use. Where the systems differ (which texts are printer names, what a paused queue
// refuses, what fails while the print service is away) each system has its rows; the words a
// system chooses itself (why a queue refuses, its failures' texts) come from its PrintSystem.
class PrintersContractTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void installedPrintersAreTheQueues();
    void defaultIsSetAndReadBack_data();
    void defaultIsSetAndReadBack();
    void userDefaultIsStoredAsGiven_data();
    void userDefaultIsStoredAsGiven();
    void unknownNameNeverBecomesTheDefault_data();
    void unknownNameNeverBecomesTheDefault();
    void unknownPrinterFailsWithTheSystemsText();
    void printerNames_data();
    void printerNames();
    void refusalAndPause_data();
    void refusalAndPause();
    void jobsOfAPrintedFile_data();
    void jobsOfAPrintedFile();
    // Stops the print service: the last.
    void printServiceAway_data();
    void printServiceAway();

private:
    std::unique_ptr<PrintSystem> m_system;
    Printers* m_printers = nullptr;
    int m_followingBeforeAway = 0;
};

void PrintersContractTest::initTestCase()
{
    m_system = MakePrintSystem();
    const QString why = m_system->Start();
    QVERIFY2(why.isEmpty(), qPrintable(QStringLiteral("the print system does not run: ") + why));
    m_printers = &m_system->printers();
}

void PrintersContractTest::installedPrintersAreTheQueues()
{
    QCOMPARE(m_printers->InstalledPrinters(), Queues);
}

void PrintersContractTest::defaultIsSetAndReadBack_data()
{
    QTest::addColumn<QString>("printer");
    for (const QString& queue : Queues)
        QTest::newRow(qPrintable(queue)) << queue;
}

void PrintersContractTest::defaultIsSetAndReadBack()
{
    QFETCH(QString, printer);
    m_printers->StoreUserDefault(QString());
    QCOMPARE(m_printers->UserDefaultPrinter(), QString());
    QCOMPARE(m_printers->DefaultPrinter(), QString());

    m_printers->SetDefaultPrinter(printer);
    QCOMPARE(m_printers->DefaultPrinter(), printer);
    QCOMPARE(m_printers->UserDefaultPrinter(), printer);
}

void PrintersContractTest::userDefaultIsStoredAsGiven_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("effective"); // the default a print without a printer goes to
    QTest::newRow("none") << QString() << QString();
    QTest::newRow("installed") << QStringLiteral("Gamma") << QStringLiteral("Gamma");
    // A journal puts back a default whose printer is away now.
#ifdef Q_OS_WIN
    // The spooler goes by what is stored.
    QTest::newRow("not installed")
        << QStringLiteral("Removed Printer") << QStringLiteral("Removed Printer");
#else
    // CUPS passes over a default it does not have.
    QTest::newRow("not installed") << QStringLiteral("Removed") << QString();
#endif
}

void PrintersContractTest::userDefaultIsStoredAsGiven()
{
    QFETCH(QString, printer);
    QFETCH(QString, effective);
    m_printers->SetDefaultPrinter(QStringLiteral("Alpha"));

    m_printers->StoreUserDefault(printer);
    QCOMPARE(m_printers->UserDefaultPrinter(), printer);
    QCOMPARE(m_printers->DefaultPrinter(), effective);

    m_printers->StoreUserDefault(QStringLiteral("Alpha"));
    QCOMPARE(m_printers->UserDefaultPrinter(), QStringLiteral("Alpha"));
    QCOMPARE(m_printers->DefaultPrinter(), QStringLiteral("Alpha"));
}

void PrintersContractTest::unknownNameNeverBecomesTheDefault_data()
{
    QTest::addColumn<QString>("printer");
    QTest::newRow("unknown") << QStringLiteral("No Such Printer");
    QTest::newRow("empty") << QString();
}

void PrintersContractTest::unknownNameNeverBecomesTheDefault()
{
    QFETCH(QString, printer);
    m_printers->SetDefaultPrinter(QStringLiteral("Gamma"));
    const QString failure = Outcome([&]() -> QString {
        m_printers->SetDefaultPrinter(printer);
        return QStringLiteral("the default became ") + m_printers->DefaultPrinter();
    });
    QCOMPARE(failure, Described(m_system->NoSuchPrinterToUse(printer)));
    QCOMPARE(m_printers->UserDefaultPrinter(), QStringLiteral("Gamma"));
    QCOMPARE(m_printers->DefaultPrinter(), QStringLiteral("Gamma"));
}

// Asked about a printer it does not have, the print system says so: not that the printer takes
// jobs, nor that it has none.
void PrintersContractTest::unknownPrinterFailsWithTheSystemsText()
{
    const QString unknown = QStringLiteral("No Such Printer");
    const QString noSuchPrinter = Described(m_system->NoSuchPrinterToAsk(unknown));
    QCOMPARE(Outcome([&]() -> QString {
                 return QStringLiteral("refusal \"%1\"").arg(m_printers->Refusal(unknown));
             }),
             noSuchPrinter);
    QCOMPARE(Outcome([&]() -> QString { return JobsText(m_printers->JobsAfter(unknown, 0)); }),
             noSuchPrinter);
    QCOMPARE(Outcome([&]() -> QString {
                 QString message;
                 return QStringLiteral("paused %1").arg(m_printers->Paused(unknown, message));
             }),
             noSuchPrinter);
}

void PrintersContractTest::printerNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isName");
    QTest::newRow("a queue") << QStringLiteral("Alpha") << true;
    QTest::newRow("digits and signs") << QStringLiteral("HP_LaserJet-400.M401") << true;
    QTest::newRow("letters beyond ASCII") << QStringLiteral("Büro") << true;
    QTest::newRow("a control character") << QStringLiteral("Front\tDesk") << false;
    QTest::newRow("a line break") << QStringLiteral("Front\nDesk") << false;
    QTest::newRow("delete") << QStringLiteral("Front\x7f") << false;
    QTest::newRow("empty") << QString() << false;
#ifdef Q_OS_WIN
    // The spooler's own names, blanks and connections included: nearly every Windows printer
    // has blanks in its name.
    QTest::newRow("blanks") << QStringLiteral("Microsoft Print to PDF") << true;
    QTest::newRow("blanks and digits") << QStringLiteral("HP LaserJet 400 M401") << true;
    QTest::newRow("a printer of another machine")
        << QStringLiteral("\\\\office\\Front Desk") << true;
    QTest::newRow("a quote and a hash") << QStringLiteral("Desk \"3\" #2") << true;
    QTest::newRow("a comma, the stored default's separator")
        << QStringLiteral("Front,Desk") << false;
    QTest::newRow("an exclamation mark") << QStringLiteral("Front!Desk") << false;
    QTest::newRow("a backslash inside") << QStringLiteral("Front\\Desk") << false;
    QTest::newRow("a server without a printer") << QStringLiteral("\\\\office") << false;
    QTest::newRow("a server and a separator") << QStringLiteral("\\\\office\\") << false;
    QTest::newRow("a path below a printer") << QStringLiteral("\\\\office\\a\\b") << false;
    QTest::newRow("259 letters") << QString(259, QLatin1Char('a')) << true;
    QTest::newRow("260 letters") << QString(260, QLatin1Char('a')) << false;
#else
    // CUPS's names: what follows a blank would be options to lpoptions, quotes and "#" would
    // end or comment its line.
    QTest::newRow("an instance") << QStringLiteral("Alpha/draft") << true;
    QTest::newRow("a blank") << QStringLiteral("Front Desk") << false;
    QTest::newRow("an option after a blank")
        << QStringLiteral("Alpha job-hold-until=indefinite") << false;
    QTest::newRow("a single quote") << QStringLiteral("Front'Desk") << false;
    QTest::newRow("a double quote") << QStringLiteral("Front\"Desk") << false;
    QTest::newRow("a hash") << QStringLiteral("Desk#2") << false;
    QTest::newRow("a backslash") << QStringLiteral("Front\\Desk") << false;
    QTest::newRow("a printer of another machine, as Windows names it")
        << QStringLiteral("\\\\office\\Desk") << false;
    QTest::newRow("127 letters") << QString(127, QLatin1Char('a')) << true;
    QTest::newRow("128 letters") << QString(128, QLatin1Char('a')) << false;
#endif
}

// The names a stored default may go back as: the print system's own, nothing that would carry
// more with it.
void PrintersContractTest::printerNames()
{
    QFETCH(QString, name);
    QFETCH(bool, isName);
    QCOMPARE(m_printers->IsPrinterName(name), isName);
}

void PrintersContractTest::refusalAndPause_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QString>("made"); // "refuses", "paused", or empty: as it was
    QTest::addColumn<bool>("refuses");
    QTest::addColumn<bool>("paused");
    for (const QString& queue : Queues)
        QTest::addRow("%s takes jobs", qPrintable(queue)) << queue << QString() << false << false;
#ifdef Q_OS_WIN
    // "Use Printer Offline" is the refusal wine's spooler can show: jobs wait as for a printer
    // paused.
    QTest::newRow("Beta used offline")
        << QStringLiteral("Beta") << QStringLiteral("refuses") << true << true;
#else
    // A queue that rejects jobs is no paused one, and the other way round: the jobs of a paused
    // queue are taken and wait.
    QTest::newRow("Beta rejects jobs")
        << QStringLiteral("Beta") << QStringLiteral("refuses") << true << false;
    QTest::newRow("Gamma paused") << QStringLiteral("Gamma") << QStringLiteral("paused") << false
                                  << true;
#endif
}

// Why a queue takes no jobs, named with the printer and the system's reason, and whether it was
// paused, with what the system says of it; the other queues are as they were.
void PrintersContractTest::refusalAndPause()
{
    QFETCH(QString, queue);
    QFETCH(QString, made);
    QFETCH(bool, refuses);
    QFETCH(bool, paused);
    if (!made.isEmpty()) {
        const QString why =
            made == QStringLiteral("refuses") ? m_system->Refuse(queue) : m_system->Pause(queue);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
    const auto resume = qScopeGuard([&] {
        if (!made.isEmpty())
            m_system->Resume(queue);
    });

    for (const QString& printer : Queues) {
        const bool thisOne = printer == queue;
        const QString refusal = thisOne && refuses
                                    ? QStringLiteral("the printer %1 does not accept jobs (%2)")
                                          .arg(printer, m_system->RefusedBecause())
                                    : QString();
        QCOMPARE(m_printers->Refusal(printer), refusal);
        QString message;
        QCOMPARE(m_printers->Paused(printer, message), thisOne && paused);
        QCOMPARE(message, thisOne && paused ? m_system->PausedBecause() : QString());
    }
}

void PrintersContractTest::jobsOfAPrintedFile_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<PrintJob::State>("state");
    QTest::addColumn<bool>("waits"); // for the printer, as the job or the printer says
    QTest::newRow("printed") << QStringLiteral("Alpha") << false << PrintJob::State::Completed
                             << false;
#ifndef Q_OS_WIN
    // The job is taken and waits for the queue, and says why.
    QTest::newRow("waiting on a paused queue")
        << QStringLiteral("Gamma") << true << PrintJob::State::Pending << true;
#endif
}

// A job made on a queue is listed, and followed, with the state it has; never taken for none:
// a system that cannot list it says that it cannot tell.
void PrintersContractTest::jobsOfAPrintedFile()
{
    QFETCH(QString, queue);
    QFETCH(bool, paused);
    QFETCH(PrintJob::State, state);
    QFETCH(bool, waits);
    if (paused) {
        const QString why = m_system->Pause(queue);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
    const auto resume = qScopeGuard([&] {
        if (paused)
            m_system->Resume(queue);
    });
    const QString unlisted = m_system->UnlistedJobsText(queue);
    int before = 0;
    if (unlisted.isEmpty()) {
        for (const PrintJob& job : m_printers->JobsAfter(queue, 0))
            before = std::max(before, job.id);
    }
    const int following = m_printers->FollowJobs(queue);
    const auto stop = qScopeGuard([&] { m_printers->StopFollowing(following); });

    const QString title = QStringLiteral("contract job %1 %2")
                              .arg(QString::fromLatin1(QTest::currentDataTag()))
                              .arg(QDateTime::currentMSecsSinceEpoch());
    const QString why = m_system->Print(queue, title);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    if (!paused)
        QVERIFY2(m_system->Printed(queue, title, 20000),
                 qPrintable(QStringLiteral("\"%1\" never reached %2").arg(title, queue)));

    if (!unlisted.isEmpty()) {
        // Neither listed nor followed: the printers say that they cannot tell.
        QCOMPARE(following, 0);
        QCOMPARE(m_printers->FollowedJobs(following).size(), 0);
        QCOMPARE(Outcome([&]() -> QString { return JobsText(m_printers->JobsAfter(queue, 0)); }),
                 Described(Failure(FailureCode::PrintServiceUnavailable, unlisted)));
        return;
    }

    const auto isTheJob = [&](const QList<PrintJob>& jobs) {
        return jobs.size() == 1 && jobs.first().name == title && jobs.first().state == state;
    };
    const QList<PrintJob> listed =
        JobsOnceSo([&] { return m_printers->JobsAfter(queue, before); }, isTheJob);
    QVERIFY2(isTheJob(listed), qPrintable(QStringLiteral("wanted \"%1\" %2, listed: %3")
                                              .arg(title, StateName(state), JobsText(listed))));
    const PrintJob job = listed.first();
    QVERIFY2(job.id > before, qPrintable(JobText(job)));
    QCOMPARE(JobsText(m_printers->JobsAfter(queue, job.id)), JobsText({}));
    // CUPS leaves it to the printer to say that it was paused.
    QString message;
    QCOMPARE(job.printerStopped || m_printers->Paused(queue, message), waits);

    QVERIFY2(following > 0, "the printer's jobs are listed, but not followed");
    // Followed with the state last told: CUPS tells a job that waits as held while it takes it
    // in, and nothing more until it prints.
    const auto waiting = [](PrintJob::State told) {
        return told == PrintJob::State::Pending || told == PrintJob::State::Held;
    };
    const auto followedIt = [&](const QList<PrintJob>& jobs) {
        return jobs.size() == 1 && jobs.first().id == job.id && jobs.first().name == title &&
               (jobs.first().state == state || (waiting(state) && waiting(jobs.first().state)));
    };
    const QList<PrintJob> followed =
        JobsOnceSo([&] { return m_printers->FollowedJobs(following); }, followedIt);
    QVERIFY2(followedIt(followed),
             qPrintable(
                 QStringLiteral("wanted %1, followed: %2").arg(JobText(job), JobsText(followed))));
}

void PrintersContractTest::printServiceAway_data()
{
    QTest::addColumn<QString>("call");
    QTest::newRow("the jobs") << QStringLiteral("JobsAfter");
#ifndef Q_OS_WIN
    // wine's spooler answers these from what it holds itself; CUPS cannot be asked.
    QTest::newRow("the printers") << QStringLiteral("InstalledPrinters");
    QTest::newRow("the refusal") << QStringLiteral("Refusal");
    QTest::newRow("the pause") << QStringLiteral("Paused");
    QTest::newRow("the jobs followed") << QStringLiteral("FollowedJobs");
#endif
}

// The print service stopped, or never there: what may still print cannot be known, and the
// failure says so (PrintServiceUnavailable), so that no file is reported as not printed. The
// user's own default is still read and stored, so a run can put it back meanwhile.
void PrintersContractTest::printServiceAway()
{
    QFETCH(QString, call);
    if (QTest::currentDataTag() == QByteArray("the jobs")) {
        m_followingBeforeAway = m_printers->FollowJobs(QStringLiteral("Alpha"));
        const QString why = m_system->StopService();
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
    QVERIFY2(QTest::currentDataTag() != QByteArray("the jobs followed") || m_followingBeforeAway,
             "the jobs were not followed while the print service was there");
    const QString printer = QStringLiteral("Alpha");
    const QString failure = Outcome([&]() -> QString {
        QString message;
        if (call == QStringLiteral("JobsAfter"))
            return JobsText(m_printers->JobsAfter(printer, 0));
        if (call == QStringLiteral("InstalledPrinters"))
            return m_printers->InstalledPrinters().join(QStringLiteral(", "));
        if (call == QStringLiteral("Refusal"))
            return m_printers->Refusal(printer);
        if (call == QStringLiteral("Paused"))
            return QStringLiteral("paused %1").arg(m_printers->Paused(printer, message));
        return JobsText(m_printers->FollowedJobs(m_followingBeforeAway));
    });
    const QString unlisted = m_system->UnlistedJobsText(printer);
    const QString expected = Described(Failure(
        FailureCode::PrintServiceUnavailable,
        call == QStringLiteral("JobsAfter") && !unlisted.isEmpty() ? unlisted
                                                                   : m_system->UnreachableText()));
    QVERIFY2(failure.startsWith(expected),
             qPrintable(QStringLiteral("wanted \"%1...\", got \"%2\"").arg(expected, failure)));

    QCOMPARE(m_printers->FollowJobs(printer), 0);
    for (const QString& stored : {QStringLiteral("Beta"), QString()}) {
        QCOMPARE(Outcome([&]() -> QString {
                     m_printers->StoreUserDefault(stored);
                     return m_printers->UserDefaultPrinter();
                 }),
                 stored);
    }
}

QTEST_GUILESS_MAIN(PrintersContractTest)
#include "test_printers_contract.moc"
