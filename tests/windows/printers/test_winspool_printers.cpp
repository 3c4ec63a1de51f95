#include "helpers/JobTexts.h"
#include "platform/win32/SystemText.h"
#include "platform/winspool/WinspoolPrinters.h"

#include <QTest>

#include <windows.h>
#include <winspool.h>
// winspool.h names its function after the A or W variant; the port's method keeps its name.
#undef SetDefaultPrinter

using namespace dravenholt;
using namespace dravenholt::testing;

namespace {

// The queues with_private_cupsd.sh makes (see CMakeLists.txt), as wine lists them.
const QStringList Queues = {QStringLiteral("Alpha"), QStringLiteral("Beta"),
                            QStringLiteral("Gamma")};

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

} // namespace

Q_DECLARE_METATYPE(PrintJob::State)

// What only the spooler has: where the user's default is kept, and its printers' and jobs'
// status bits as the program reads them. What the Printers port promises, the spooler's rows
// included, is tested against this adapter by tests/contract/test_printers_contract.cpp.
class WinspoolPrintersTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void setDefaultIsStoredAsTheDevice_data();
    void setDefaultIsStoredAsTheDevice();
    void storedDefaultIsTheDeviceAsGiven_data();
    void storedDefaultIsTheDeviceAsGiven();
    void refusalTexts_data();
    void refusalTexts();
    void jobStates_data();
    void jobStates();

private:
    WinspoolPrinters m_printers;
};

void WinspoolPrintersTest::initTestCase()
{
    QVERIFY2(UnderWine(), "this test runs under wine, in front of a private cupsd");
    QVERIFY2(!qEnvironmentVariableIsEmpty("DRAVENHOLT_TEST_CUPS_DIR"),
             "no private cupsd: run the test through with_private_cupsd.sh");
    QCOMPARE(m_printers.InstalledPrinters(), Queues);
}

void WinspoolPrintersTest::setDefaultIsStoredAsTheDevice_data()
{
    QTest::addColumn<QString>("printer");
    for (const QString& queue : Queues)
        QTest::newRow(qPrintable(queue)) << queue;
}

void WinspoolPrintersTest::setDefaultIsStoredAsTheDevice()
{
    QFETCH(QString, printer);
    m_printers.StoreUserDefault(QString());
    QCOMPARE(StoredDevice(), QStringLiteral("(missing)"));

    m_printers.SetDefaultPrinter(printer);
    const QString stored = StoredDevice();
    QVERIFY2(stored.startsWith(printer + QLatin1Char(',')), qPrintable(stored));
}

void WinspoolPrintersTest::storedDefaultIsTheDeviceAsGiven_data()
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

void WinspoolPrintersTest::storedDefaultIsTheDeviceAsGiven()
{
    QFETCH(QString, printer);
    QFETCH(QString, device);
    m_printers.SetDefaultPrinter(QStringLiteral("Alpha"));

    m_printers.StoreUserDefault(printer);
    QCOMPARE(StoredDevice(), device);

    m_printers.StoreUserDefault(QStringLiteral("Alpha"));
    QCOMPARE(StoredDevice(),
             QStringLiteral("Alpha,") + UserValue(DevicesKey, QStringLiteral("Alpha")));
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

QTEST_GUILESS_MAIN(WinspoolPrintersTest)

#include "test_winspool_printers.moc"
