#include "platform/Failure.h"
#include "platform/win32/SystemText.h"
#include "platform/winspool/WinspoolPrinters.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QThread>

#include <windows.h>
#include <winspool.h>
// winspool.h names its function after the A or W variant; the port's method keeps its name.
#undef SetDefaultPrinter

#include <string>
#include <vector>

using namespace dravenholt;

namespace {

// The queues with_private_cupsd.sh makes (see CMakeLists.txt), as wine lists them.
const QStringList Queues = {QStringLiteral("Alpha"), QStringLiteral("Beta"),
                            QStringLiteral("Gamma")};
// Set to be used offline by the test: the printer that takes no jobs.
const QString OfflineQueue = QStringLiteral("Beta");

const wchar_t WindowsKey[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows";
const wchar_t DevicesKey[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Devices";

bool UnderWine()
{
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// A text value of the user's registry as it is stored; "(missing)" when it is not there.
QString UserValue(const wchar_t* key, const QString& name)
{
    wchar_t value[1024];
    DWORD size = sizeof value;
    const LSTATUS status =
        RegGetValueW(HKEY_CURRENT_USER, key, reinterpret_cast<const wchar_t*>(name.utf16()),
                     RRF_RT_REG_SZ, nullptr, value, &size);
    if (status == ERROR_FILE_NOT_FOUND)
        return QStringLiteral("(missing)");
    if (status != ERROR_SUCCESS)
        return QStringLiteral("(unreadable: %1)").arg(SystemText(DWORD(status)));
    return QString::fromWCharArray(value);
}

QString StoredDevice()
{
    return UserValue(WindowsKey, QStringLiteral("Device"));
}

// Sets or clears "Use Printer Offline" through the spooler; empty when it did.
QString SetUsedOffline(const QString& printer, bool offline)
{
    std::wstring name = printer.toStdWString();
    PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE handle = nullptr;
    if (!OpenPrinterW(name.data(), &handle, &access))
        return QStringLiteral("OpenPrinterW: ") + SystemText(GetLastError());
    DWORD needed = 0;
    GetPrinterW(handle, 2, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    QString why;
    if (!GetPrinterW(handle, 2, buffer.data(), needed, &needed)) {
        why = QStringLiteral("GetPrinterW: ") + SystemText(GetLastError());
    } else {
        auto* info = reinterpret_cast<PRINTER_INFO_2W*>(buffer.data());
        info->Attributes = offline ? info->Attributes | PRINTER_ATTRIBUTE_WORK_OFFLINE
                                   : info->Attributes & ~DWORD(PRINTER_ATTRIBUTE_WORK_OFFLINE);
        if (!SetPrinterW(handle, 2, buffer.data(), 0))
            why = QStringLiteral("SetPrinterW: ") + SystemText(GetLastError());
    }
    ClosePrinter(handle);
    return why;
}

// Prints a line as a raw job through the spooler, as a program prints; empty when it did.
QString PrintThroughSpooler(const QString& printer, const QString& document)
{
    std::wstring name = printer.toStdWString();
    std::wstring title = document.toStdWString();
    wchar_t raw[] = L"RAW";
    HANDLE handle = nullptr;
    if (!OpenPrinterW(name.data(), &handle, nullptr))
        return QStringLiteral("OpenPrinterW: ") + SystemText(GetLastError());
    DOC_INFO_1W info{title.data(), nullptr, raw};
    QString why;
    if (!StartDocPrinterW(handle, 1, reinterpret_cast<BYTE*>(&info))) {
        why = QStringLiteral("StartDocPrinterW: ") + SystemText(GetLastError());
    } else {
        const QByteArray data = document.toUtf8() + '\n';
        DWORD written = 0;
        if (!WritePrinter(handle, const_cast<char*>(data.constData()), DWORD(data.size()),
                          &written))
            why = QStringLiteral("WritePrinter: ") + SystemText(GetLastError());
        if (!EndDocPrinter(handle) && why.isEmpty())
            why = QStringLiteral("EndDocPrinter: ") + SystemText(GetLastError());
    }
    ClosePrinter(handle);
    return why;
}

// What the private cupsd's backend stored of each job of the queue ("title=..." among it).
QStringList QueueMetadata(const QString& queue)
{
    // wine shows the Unix root as drive Z:.
    const QDir folder(QStringLiteral("Z:") + qEnvironmentVariable("DRAVENHOLT_TEST_CUPS_DIR") +
                      QStringLiteral("/queues/") + queue);
    QStringList metadata;
    for (const QString& name : folder.entryList({QStringLiteral("*.meta")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            metadata << QString::fromUtf8(file.readAll());
    }
    return metadata;
}

QString StateName(PrintJob::State state)
{
    switch (state) {
    case PrintJob::State::Pending:
        return QStringLiteral("pending");
    case PrintJob::State::Held:
        return QStringLiteral("held");
    case PrintJob::State::Processing:
        return QStringLiteral("processing");
    case PrintJob::State::Stopped:
        return QStringLiteral("stopped");
    case PrintJob::State::Cancelled:
        return QStringLiteral("cancelled");
    case PrintJob::State::Aborted:
        return QStringLiteral("aborted");
    case PrintJob::State::Completed:
        return QStringLiteral("completed");
    }
    return QStringLiteral("state %1").arg(int(state));
}

} // namespace

Q_DECLARE_METATYPE(PrintJob::State)

class WinspoolPrintersTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void installedPrintersAreTheQueues();
    void setDefaultIsReadBackAndStored_data();
    void setDefaultIsReadBackAndStored();
    void storedDefaultIsKeptAsGiven_data();
    void storedDefaultIsKeptAsGiven();
    void setDefaultOfAnUnknownNameFails_data();
    void setDefaultOfAnUnknownNameFails();
    void refusalOfTheQueues_data();
    void refusalOfTheQueues();
    void refusalTexts_data();
    void refusalTexts();
    void unknownPrinterFailsWithTheSystemsText();
    void printerNamesAsTheSpoolerHasThem_data();
    void printerNamesAsTheSpoolerHasThem();
    void jobStates_data();
    void jobStates();
    void jobPrintedThroughTheSpoolerIsNeverTakenForNone();

private:
    WinspoolPrinters m_printers;
};

void WinspoolPrintersTest::initTestCase()
{
    QVERIFY2(UnderWine(), "this test runs under wine, in front of a private cupsd");
    QVERIFY2(!qEnvironmentVariableIsEmpty("DRAVENHOLT_TEST_CUPS_DIR"),
             "no private cupsd: run the test through with_private_cupsd.sh");
    for (const QString& queue : Queues) {
        const QString why = SetUsedOffline(queue, queue == OfflineQueue);
        QVERIFY2(why.isEmpty(), qPrintable(queue + QStringLiteral(": ") + why));
    }
}

void WinspoolPrintersTest::cleanupTestCase()
{
    SetUsedOffline(OfflineQueue, false);
}

void WinspoolPrintersTest::installedPrintersAreTheQueues()
{
    QCOMPARE(m_printers.InstalledPrinters(), Queues);
}

void WinspoolPrintersTest::setDefaultIsReadBackAndStored_data()
{
    QTest::addColumn<QString>("printer");
    for (const QString& queue : Queues)
        QTest::newRow(qPrintable(queue)) << queue;
}

void WinspoolPrintersTest::setDefaultIsReadBackAndStored()
{
    QFETCH(QString, printer);
    m_printers.StoreUserDefault(QString());
    QCOMPARE(m_printers.DefaultPrinter(), QString());

    m_printers.SetDefaultPrinter(printer);
    QCOMPARE(m_printers.DefaultPrinter(), printer);
    QCOMPARE(m_printers.UserDefaultPrinter(), printer);
    const QString stored = StoredDevice();
    QVERIFY2(stored.startsWith(printer + QLatin1Char(',')), qPrintable(stored));
}

void WinspoolPrintersTest::storedDefaultIsKeptAsGiven_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("device"); // the value stored
    QTest::newRow("none") << QString() << QStringLiteral("(missing)");
    // The printer's port as the spooler lists it, as SetDefaultPrinterW writes it.
    QTest::newRow("installed") << QStringLiteral("Gamma")
                               << QStringLiteral("Gamma,") +
                                      UserValue(DevicesKey, QStringLiteral("Gamma"));
    // A journal puts back a default whose printer is away now.
    QTest::newRow("not installed")
        << QStringLiteral("Removed Printer") << QStringLiteral("Removed Printer,winspool,");
}

void WinspoolPrintersTest::storedDefaultIsKeptAsGiven()
{
    QFETCH(QString, printer);
    QFETCH(QString, device);
    m_printers.SetDefaultPrinter(QStringLiteral("Alpha"));

    m_printers.StoreUserDefault(printer);
    QCOMPARE(StoredDevice(), device);
    QCOMPARE(m_printers.UserDefaultPrinter(), printer);
    QCOMPARE(m_printers.DefaultPrinter(), printer);

    m_printers.StoreUserDefault(QStringLiteral("Alpha"));
    QCOMPARE(m_printers.UserDefaultPrinter(), QStringLiteral("Alpha"));
    QCOMPARE(StoredDevice(),
             QStringLiteral("Alpha,") + UserValue(DevicesKey, QStringLiteral("Alpha")));
}

void WinspoolPrintersTest::setDefaultOfAnUnknownNameFails_data()
{
    QTest::addColumn<QString>("printer");
    QTest::newRow("unknown") << QStringLiteral("No Such Printer");
    QTest::newRow("empty") << QString();
}

void WinspoolPrintersTest::setDefaultOfAnUnknownNameFails()
{
    QFETCH(QString, printer);
    m_printers.SetDefaultPrinter(QStringLiteral("Gamma"));
    try {
        m_printers.SetDefaultPrinter(printer);
        QFAIL(qPrintable(QStringLiteral("the default became ") + m_printers.DefaultPrinter()));
    } catch (const Failure& failure) {
        QCOMPARE(failure.code(), qint32(ERROR_INVALID_PRINTER_NAME));
        QCOMPARE(failure.description(), SystemText(ERROR_INVALID_PRINTER_NAME));
    }
    QCOMPARE(m_printers.UserDefaultPrinter(), QStringLiteral("Gamma"));
}

void WinspoolPrintersTest::refusalOfTheQueues_data()
{
    QTest::addColumn<QString>("printer");
    for (const QString& queue : Queues)
        QTest::newRow(qPrintable(queue)) << queue;
}

void WinspoolPrintersTest::refusalOfTheQueues()
{
    QFETCH(QString, printer);
    const QString refusal = m_printers.Refusal(printer);
    if (printer == OfflineQueue)
        QCOMPARE(refusal, QStringLiteral("the printer %1 does not accept jobs (set to be used "
                                         "offline)")
                              .arg(printer));
    else
        QCOMPARE(refusal, QString());
}

void WinspoolPrintersTest::refusalTexts_data()
{
    QTest::addColumn<quint32>("status");
    QTest::addColumn<quint32>("attributes");
    QTest::addColumn<QString>("refusal");
    const QString refuses = QStringLiteral("the printer P does not accept jobs (%1)");
    QTest::newRow("ready") << quint32(0) << quint32(0) << QString();
    QTest::newRow("printing, warming up, toner low")
        << quint32(PRINTER_STATUS_PRINTING | PRINTER_STATUS_WARMING_UP | PRINTER_STATUS_TONER_LOW)
        << quint32(PRINTER_ATTRIBUTE_SHARED) << QString();
    QTest::newRow("paused") << quint32(PRINTER_STATUS_PAUSED) << quint32(0)
                            << refuses.arg(QStringLiteral("paused"));
    QTest::newRow("being deleted") << quint32(PRINTER_STATUS_PENDING_DELETION) << quint32(0)
                                   << refuses.arg(QStringLiteral("being deleted"));
    QTest::newRow("error, out of paper, used offline")
        << quint32(PRINTER_STATUS_ERROR | PRINTER_STATUS_PAPER_OUT)
        << quint32(PRINTER_ATTRIBUTE_WORK_OFFLINE)
        << refuses.arg(QStringLiteral("in error, out of paper, set to be used offline"));
    QTest::newRow("offline") << quint32(PRINTER_STATUS_OFFLINE) << quint32(0)
                             << refuses.arg(QStringLiteral("offline"));
}

void WinspoolPrintersTest::refusalTexts()
{
    QFETCH(quint32, status);
    QFETCH(quint32, attributes);
    QFETCH(QString, refusal);
    QCOMPARE(WinspoolPrinters::RefusalText(QStringLiteral("P"), status, attributes), refusal);
}

void WinspoolPrintersTest::unknownPrinterFailsWithTheSystemsText()
{
    const QString unknown = QStringLiteral("No Such Printer");
    try {
        const QString refusal = m_printers.Refusal(unknown);
        QFAIL(qPrintable(QStringLiteral("Refusal answered: ") + refusal));
    } catch (const Failure& failure) {
        QCOMPARE(failure.code(), qint32(ERROR_INVALID_PRINTER_NAME));
        QCOMPARE(failure.description(), SystemText(ERROR_INVALID_PRINTER_NAME));
    }
    try {
        const QList<PrintJob> jobs = m_printers.JobsAfter(unknown, 0);
        QFAIL(qPrintable(QStringLiteral("JobsAfter listed %1 jobs").arg(jobs.size())));
    } catch (const Failure& failure) {
        QCOMPARE(failure.code(), qint32(ERROR_INVALID_PRINTER_NAME));
        QCOMPARE(failure.description(), SystemText(ERROR_INVALID_PRINTER_NAME));
    }
}

void WinspoolPrintersTest::jobStates_data()
{
    QTest::addColumn<quint32>("status");
    QTest::addColumn<PrintJob::State>("state");
    using S = PrintJob::State;
    QTest::newRow("queued") << quint32(0) << S::Pending;
    QTest::newRow("to restart") << quint32(JOB_STATUS_RESTART) << S::Pending;
    QTest::newRow("paused") << quint32(JOB_STATUS_PAUSED) << S::Held;
    QTest::newRow("spooling") << quint32(JOB_STATUS_SPOOLING) << S::Processing;
    QTest::newRow("printing") << quint32(JOB_STATUS_PRINTING) << S::Processing;
    QTest::newRow("error while printing")
        << quint32(JOB_STATUS_PRINTING | JOB_STATUS_ERROR) << S::Stopped;
    QTest::newRow("printer offline") << quint32(JOB_STATUS_OFFLINE) << S::Stopped;
    QTest::newRow("out of paper") << quint32(JOB_STATUS_PAPEROUT) << S::Stopped;
    QTest::newRow("blocked") << quint32(JOB_STATUS_BLOCKED_DEVQ) << S::Stopped;
    QTest::newRow("waits for the user") << quint32(JOB_STATUS_USER_INTERVENTION) << S::Stopped;
    QTest::newRow("paused after an error")
        << quint32(JOB_STATUS_PAUSED | JOB_STATUS_ERROR) << S::Stopped;
    QTest::newRow("being cancelled") << quint32(JOB_STATUS_DELETING) << S::Cancelled;
    QTest::newRow("cancelled while printing")
        << quint32(JOB_STATUS_PRINTING | JOB_STATUS_DELETING) << S::Cancelled;
    QTest::newRow("deleted") << quint32(JOB_STATUS_DELETED) << S::Cancelled;
    QTest::newRow("printed") << quint32(JOB_STATUS_PRINTED) << S::Completed;
    QTest::newRow("sent to the printer") << quint32(JOB_STATUS_COMPLETE) << S::Completed;
    QTest::newRow("printed, being deleted")
        << quint32(JOB_STATUS_PRINTED | JOB_STATUS_DELETING) << S::Completed;
    QTest::newRow("kept after printing") << quint32(0x2000) << S::Completed;
}

void WinspoolPrintersTest::jobStates()
{
    QFETCH(quint32, status);
    QFETCH(PrintJob::State, state);
    QCOMPARE(StateName(WinspoolPrinters::JobState(status)), StateName(state));
}

void WinspoolPrintersTest::jobPrintedThroughTheSpoolerIsNeverTakenForNone()
{
    // wine's spooler can neither follow jobs nor list them (FindFirstPrinterChangeNotification and
    // EnumJobsW fail without a reason), though the job reaches CUPS: the printers must then say
    // that they cannot tell, never that no job arrived.
    const QString printer = QStringLiteral("Gamma");
    const int following = m_printers.FollowJobs(printer);
    QCOMPARE(following, 0);
    QCOMPARE(m_printers.FollowedJobs(following).size(), 0);

    const QString document =
        QStringLiteral("winspool job %1").arg(QDateTime::currentMSecsSinceEpoch());
    const QString why = PrintThroughSpooler(printer, document);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    const QString title = QStringLiteral("title=") + document + QLatin1Char('\n');
    const QDeadlineTimer deadline(20000);
    while (!QueueMetadata(printer).join(QString()).contains(title) && !deadline.hasExpired())
        QThread::msleep(50);
    QVERIFY2(QueueMetadata(printer).join(QString()).contains(title),
             qPrintable(QStringLiteral("the queue holds: ") +
                        QueueMetadata(printer).join(QStringLiteral("---\n"))));

    try {
        const QList<PrintJob> jobs = m_printers.JobsAfter(printer, 0);
        QStringList names;
        for (const PrintJob& job : jobs)
            names << QStringLiteral("%1 %2").arg(job.id).arg(job.name);
        QFAIL(qPrintable(QStringLiteral("JobsAfter listed: ") + names.join(QStringLiteral(", "))));
    } catch (const Failure& failure) {
        QCOMPARE(failure.code(), FailureCode::PrintServiceUnavailable);
        QCOMPARE(failure.description(),
                 QStringLiteral("The print spooler failed to report the jobs on Gamma and gave "
                                "no reason"));
    }
}

void WinspoolPrintersTest::printerNamesAsTheSpoolerHasThem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isName");
    QTest::newRow("blanks") << QStringLiteral("Microsoft Print to PDF") << true;
    QTest::newRow("blanks and digits") << QStringLiteral("HP LaserJet 400 M401") << true;
    QTest::newRow("a printer of another machine")
        << QStringLiteral("\\\\office\\Front Desk") << true;
    QTest::newRow("a comma, the stored default's separator")
        << QStringLiteral("Front,Desk") << false;
    QTest::newRow("a backslash inside") << QStringLiteral("Front\\Desk") << false;
    QTest::newRow("a server without a printer") << QStringLiteral("\\\\office") << false;
    QTest::newRow("a path below a printer") << QStringLiteral("\\\\office\\a\\b") << false;
    QTest::newRow("a control character") << QStringLiteral("Front\tDesk") << false;
    QTest::newRow("empty") << QString() << false;
}

// The names a stored default may go back as: the spooler's own, blanks and connections
// included (nearly every Windows printer has blanks in its name).
void WinspoolPrintersTest::printerNamesAsTheSpoolerHasThem()
{
    QFETCH(QString, name);
    QFETCH(bool, isName);
    QCOMPARE(m_printers.IsPrinterName(name), isName);
}

QTEST_GUILESS_MAIN(WinspoolPrintersTest)

#include "test_winspool_printers.moc"
