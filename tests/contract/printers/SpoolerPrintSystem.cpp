#include "PrintSystem.h"

#include "platform/win32/SystemText.h"
#include "platform/winspool/WinspoolPrinters.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <windows.h>
#include <winspool.h>

#include <string>
#include <vector>

namespace dravenholt::testing {

namespace {

bool UnderWine()
{
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// The private cupsd's folder (with_private_cupsd.sh), as wine shows the Unix root: drive Z:.
QString CupsFolder()
{
    return QStringLiteral("Z:") + qEnvironmentVariable("DRAVENHOLT_TEST_CUPS_DIR");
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
    const QDir folder(CupsFolder() + QStringLiteral("/queues/") + queue);
    QStringList metadata;
    for (const QString& name : folder.entryList({QStringLiteral("*.meta")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            metadata << QString::fromUtf8(file.readAll());
    }
    return metadata;
}

// Whether the Unix process has ended: gone, or a zombie its parent has not waited for yet.
bool Ended(const QString& pid)
{
    QFile status(QStringLiteral("Z:/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return true;
    return status.readAll().contains("\nState:\tZ");
}

// The spooler's adapter under wine, before the private cupsd of with_private_cupsd.sh: wine's
// spooler lists that cupsd's queues, and hands their jobs to it.
class SpoolerPrintSystem final : public PrintSystem {
public:
    Printers& printers() override { return m_printers; }

    QString Start() override
    {
        if (!UnderWine())
            return QStringLiteral("this test runs under wine, in front of a private cupsd");
        if (qEnvironmentVariableIsEmpty("DRAVENHOLT_TEST_CUPS_DIR"))
            return QStringLiteral("no private cupsd: run the test through with_private_cupsd.sh");
        for (const char* queue : {"Alpha", "Beta", "Gamma"}) {
            if (const QString why = SetUsedOffline(QString::fromLatin1(queue), false);
                !why.isEmpty())
                return QString::fromLatin1(queue) + QStringLiteral(": ") + why;
        }
        return {};
    }

    QString Print(const QString& queue, const QString& title) override
    {
        return PrintThroughSpooler(queue, title);
    }

    bool Printed(const QString& queue, const QString& title, int timeoutMs) const override
    {
        const QString line = QStringLiteral("title=") + title + QLatin1Char('\n');
        const QDeadlineTimer deadline(timeoutMs);
        while (!QueueMetadata(queue).join(QString()).contains(line)) {
            if (deadline.hasExpired()) {
                qWarning("the queue %s holds: %s", qPrintable(queue),
                         qPrintable(QueueMetadata(queue).join(QStringLiteral("---\n"))));
                return false;
            }
            QThread::msleep(50);
        }
        return true;
    }

    // The refusal wine's spooler shows: CUPS's own (cupsreject) does not reach it.
    QString Refuse(const QString& queue) override { return SetUsedOffline(queue, true); }

    QString Pause(const QString&) override
    {
        return QStringLiteral("wine's spooler pauses no printer, nor shows CUPS's pause");
    }

    QString Resume(const QString& queue) override { return SetUsedOffline(queue, false); }

    // Ends the cupsd with kill, a Unix program, which wine starts as one; the spooler's
    // processes cannot end it.
    QString StopService() override
    {
        const QString pid = qEnvironmentVariable("DRAVENHOLT_TEST_CUPSD_PID");
        if (pid.isEmpty())
            return QStringLiteral("with_private_cupsd.sh named no cupsd");
        if (Ended(pid))
            return {};
        std::wstring command = QStringLiteral("/bin/kill -TERM %1").arg(pid).toStdWString();
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &process))
            return QStringLiteral("kill did not start: ") + SystemText(GetLastError());
        // wine hands back no handle of a Unix process: its effect is waited for.
        if (process.hProcess) {
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
        const QDeadlineTimer deadline(20000);
        while (!Ended(pid)) {
            if (deadline.hasExpired())
                return QStringLiteral("the cupsd (process %1) still runs").arg(pid);
            QThread::msleep(50);
        }
        return {};
    }

    QString RefusedBecause() const override { return QStringLiteral("set to be used offline"); }
    QString PausedBecause() const override { return QStringLiteral("the printer is offline"); }

    Failure NoSuchPrinterToUse(const QString&) const override
    {
        return Failure(qint32(ERROR_INVALID_PRINTER_NAME), SystemText(ERROR_INVALID_PRINTER_NAME));
    }

    Failure NoSuchPrinterToAsk(const QString& name) const override
    {
        return NoSuchPrinterToUse(name);
    }

    QString UnreachableText() const override
    {
        return QStringLiteral("The print spooler cannot be reached: ");
    }

    // wine's spooler can neither follow jobs nor list them (FindFirstPrinterChangeNotification
    // and EnumJobsW fail without a reason), though the job reaches CUPS.
    QString UnlistedJobsText(const QString& printer) const override
    {
        return QStringLiteral("The print spooler failed to report the jobs on %1 and gave no "
                              "reason")
            .arg(printer);
    }

private:
    WinspoolPrinters m_printers;
};

} // namespace

std::unique_ptr<PrintSystem> MakePrintSystem()
{
    return std::make_unique<SpoolerPrintSystem>();
}

} // namespace dravenholt::testing
