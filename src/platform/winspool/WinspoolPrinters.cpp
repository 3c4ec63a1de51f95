#include "WinspoolPrinters.h"

#include "platform/Failure.h"
#include "platform/win32/SystemText.h"

#include <QScopeGuard>

#include <windows.h>
#include <winspool.h>
// winspool.h names its function after the A or W variant; the port's method keeps its name.
#undef SetDefaultPrinter

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace dravenholt {

namespace {

// Where the user's default printer and the printers' ports are kept.
constexpr wchar_t WindowsKey[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows";
constexpr wchar_t DevicesKey[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Devices";
constexpr wchar_t DeviceValue[] = L"Device";

// Job states MinGW's header leaves out.
constexpr DWORD JobStatusRetained = 0x2000;         // kept in the queue after it printed
constexpr DWORD JobStatusRenderingLocally = 0x4000; // rendered on this machine for the printer

const wchar_t* Wide(const QString& text)
{
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

QString FromWide(const wchar_t* text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

// The system's own description of an error code.
QString SystemMessage(DWORD error)
{
    const QString message = SystemText(error);
    return message.isEmpty() ? QStringLiteral("System error %1").arg(error) : message;
}

// Throws what the spooler answered. "asked" names what was asked, for a call that failed
// without a reason: wine's EnumJobsW does, as it cannot list jobs.
[[noreturn]] void ThrowSystemFailure(DWORD error, const QString& asked)
{
    switch (error) {
    case ERROR_SUCCESS:
        throw Failure(
            FailureCode::PrintServiceUnavailable,
            QStringLiteral("The print spooler failed to report %1 and gave no reason").arg(asked));
    case RPC_S_SERVER_UNAVAILABLE:
    case RPC_S_SERVER_TOO_BUSY:
    case RPC_S_CALL_FAILED:
    case RPC_S_CALL_FAILED_DNE:
    case EPT_S_NOT_REGISTERED:
    case ERROR_SERVICE_NOT_ACTIVE:
        // The spooler is stopped or gone: whatever it holds may still print once it is back.
        throw Failure(FailureCode::PrintServiceUnavailable,
                      QStringLiteral("The print spooler cannot be reached: ") +
                          SystemMessage(error));
    default:
        throw Failure(qint32(error), SystemMessage(error));
    }
}

// Calls a spooler function that fills a buffer of the size it asks for, again while the answer
// grows between two calls.
template <typename Call> std::vector<BYTE> Filled(const QString& asked, Call call)
{
    std::vector<BYTE> buffer;
    for (;;) {
        DWORD needed = 0;
        SetLastError(ERROR_SUCCESS);
        if (call(buffer.empty() ? nullptr : buffer.data(), DWORD(buffer.size()), &needed))
            return buffer;
        const DWORD error = GetLastError();
        if (error != ERROR_INSUFFICIENT_BUFFER || needed <= buffer.size())
            ThrowSystemFailure(error, asked);
        buffer.resize(needed);
    }
}

// A printer opened for use; closed when this goes.
class OpenedPrinter final {
public:
    explicit OpenedPrinter(const QString& name)
    {
        // An empty name would open the print server itself.
        if (name.isEmpty())
            ThrowSystemFailure(ERROR_INVALID_PRINTER_NAME, QString());
        std::wstring wide = name.toStdWString();
        if (!OpenPrinterW(wide.data(), &m_handle, nullptr))
            ThrowSystemFailure(GetLastError(), QStringLiteral("whether %1 exists").arg(name));
    }
    ~OpenedPrinter() { ClosePrinter(m_handle); }
    OpenedPrinter(const OpenedPrinter&) = delete;
    OpenedPrinter& operator=(const OpenedPrinter&) = delete;

    HANDLE handle() const { return m_handle; }

private:
    HANDLE m_handle = nullptr;
};

struct PrinterState {
    DWORD status = 0;
    DWORD attributes = 0;

    // Jobs wait: the printer was paused, or set to be used offline.
    bool Held() const
    {
        return (status & PRINTER_STATUS_PAUSED) || (attributes & PRINTER_ATTRIBUTE_WORK_OFFLINE);
    }
};

PrinterState StateOf(const OpenedPrinter& printer, const QString& name)
{
    const QString asked = QStringLiteral("the state of %1").arg(name);
    const std::vector<BYTE> buffer = Filled(asked, [&](BYTE* data, DWORD size, DWORD* needed) {
        return GetPrinterW(printer.handle(), 2, data, size, needed);
    });
    if (buffer.size() < sizeof(PRINTER_INFO_2W))
        ThrowSystemFailure(ERROR_SUCCESS, asked);
    const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
    return {info->Status, info->Attributes};
}

bool Finished(const PrintJob& job)
{
    return job.state == PrintJob::State::Completed || job.Failed();
}

QString CurrentUser()
{
    wchar_t name[257]; // UNLEN + 1
    DWORD size = DWORD(std::size(name));
    if (!GetUserNameW(name, &size))
        ThrowSystemFailure(GetLastError(), QStringLiteral("the user's name"));
    return QString::fromWCharArray(name);
}

bool SameUser(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A text value of the user's registry, or a null string when the key or the value is missing.
QString UserRegistryText(const wchar_t* key, const QString& value)
{
    std::vector<wchar_t> text;
    for (;;) {
        DWORD size = DWORD(text.size() * sizeof(wchar_t));
        const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, key, Wide(value), RRF_RT_REG_SZ,
                                            nullptr, text.empty() ? nullptr : text.data(), &size);
        if (status == ERROR_FILE_NOT_FOUND)
            return {};
        if (status == ERROR_SUCCESS && !text.empty())
            return QString::fromWCharArray(text.data());
        if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA)
            ThrowSystemFailure(DWORD(status), QStringLiteral("the user's default printer"));
        text.resize(size / sizeof(wchar_t) + 1);
    }
}

// What the spooler put into running programs' hands with its own change: they read the
// default again. A program that does not answer within the second misses it, as it would then.
void AnnounceDefaultChange()
{
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"windows"),
                        SMTO_ABORTIFHUNG, 1000, nullptr);
}

constexpr WORD FollowedFields[] = {JOB_NOTIFY_FIELD_DOCUMENT, JOB_NOTIFY_FIELD_USER_NAME,
                                   JOB_NOTIFY_FIELD_STATUS, JOB_NOTIFY_FIELD_STATUS_STRING};

// The notification options of a following; the fields stay with the caller's copy.
struct NotifyOptions {
    explicit NotifyOptions(DWORD flags)
        : fields(std::begin(FollowedFields), std::end(FollowedFields))
    {
        type.Type = JOB_NOTIFY_TYPE;
        type.Count = DWORD(fields.size());
        type.pFields = fields.data();
        options.Version = 2;
        options.Flags = flags;
        options.Count = 1;
        options.pTypes = &type;
    }
    NotifyOptions(const NotifyOptions&) = delete;
    NotifyOptions& operator=(const NotifyOptions&) = delete;

    std::vector<WORD> fields;
    PRINTER_NOTIFY_OPTIONS_TYPE type{};
    PRINTER_NOTIFY_OPTIONS options{};
};

QString NotifiedText(const PRINTER_NOTIFY_INFO_DATA& data)
{
    const auto* text = static_cast<const wchar_t*>(data.NotifyData.Data.pBuf);
    if (!text)
        return {};
    QString value =
        QString::fromWCharArray(text, qsizetype(data.NotifyData.Data.cbBuf / sizeof(wchar_t)));
    return value.left(value.indexOf(QChar::Null)); // the count takes in the terminator
}

} // namespace

PrintJob::State WinspoolPrinters::JobState(quint32 status)
{
    // A job that printed stays printed while the spooler deletes it.
    if (status & (JOB_STATUS_PRINTED | JOB_STATUS_COMPLETE | JobStatusRetained))
        return PrintJob::State::Completed;
    if (status & (JOB_STATUS_DELETING | JOB_STATUS_DELETED))
        return PrintJob::State::Cancelled;
    if (status & (JOB_STATUS_ERROR | JOB_STATUS_OFFLINE | JOB_STATUS_PAPEROUT |
                  JOB_STATUS_BLOCKED_DEVQ | JOB_STATUS_USER_INTERVENTION))
        return PrintJob::State::Stopped;
    if (status & JOB_STATUS_PAUSED)
        return PrintJob::State::Held;
    if (status & (JOB_STATUS_PRINTING | JOB_STATUS_SPOOLING | JobStatusRenderingLocally))
        return PrintJob::State::Processing;
    return PrintJob::State::Pending;
}

QString WinspoolPrinters::RefusalText(const QString& printer, quint32 status, quint32 attributes)
{
    static const std::pair<quint32, const char*> statusTexts[] = {
        {PRINTER_STATUS_PAUSED, "paused"},
        {PRINTER_STATUS_ERROR, "in error"},
        {PRINTER_STATUS_PENDING_DELETION, "being deleted"},
        {PRINTER_STATUS_PAPER_JAM, "paper jam"},
        {PRINTER_STATUS_PAPER_OUT, "out of paper"},
        {PRINTER_STATUS_PAPER_PROBLEM, "paper problem"},
        {PRINTER_STATUS_OFFLINE, "offline"},
        {PRINTER_STATUS_OUTPUT_BIN_FULL, "output bin full"},
        {PRINTER_STATUS_NOT_AVAILABLE, "not available"},
        {PRINTER_STATUS_NO_TONER, "out of toner"},
        {PRINTER_STATUS_USER_INTERVENTION, "needs the user's attention"},
        {PRINTER_STATUS_OUT_OF_MEMORY, "out of memory"},
        {PRINTER_STATUS_DOOR_OPEN, "door open"},
        {PRINTER_STATUS_SERVER_UNKNOWN, "its server is unknown"},
    };
    QStringList why;
    for (const auto& [bit, text] : statusTexts) {
        if (status & bit)
            why << QString::fromLatin1(text);
    }
    if (attributes & PRINTER_ATTRIBUTE_WORK_OFFLINE)
        why << QStringLiteral("set to be used offline");
    if (why.isEmpty())
        return {};
    return QStringLiteral("the printer %1 does not accept jobs (%2)")
        .arg(printer, why.join(QStringLiteral(", ")));
}

WinspoolPrinters::~WinspoolPrinters()
{
    while (!m_followings.isEmpty())
        StopFollowing(m_followings.firstKey());
}

QStringList WinspoolPrinters::InstalledPrinters() const
{
    DWORD count = 0;
    const std::vector<BYTE> buffer = Filled(
        QStringLiteral("the installed printers"), [&](BYTE* data, DWORD size, DWORD* needed) {
            return EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, data,
                                 size, needed, &count);
        });
    const auto* printers = reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data());
    QStringList names;
    for (DWORD i = 0; i < count; ++i)
        names << FromWide(printers[i].pPrinterName);
    return names;
}

QString WinspoolPrinters::DefaultPrinter() const
{
    std::vector<wchar_t> name;
    for (;;) {
        DWORD size = DWORD(name.size());
        if (GetDefaultPrinterW(name.empty() ? nullptr : name.data(), &size))
            return QString::fromWCharArray(name.data());
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND)
            return {}; // no default printer
        if (error != ERROR_INSUFFICIENT_BUFFER || size <= name.size())
            ThrowSystemFailure(error, QStringLiteral("the default printer"));
        name.resize(size);
    }
}

QString WinspoolPrinters::UserDefaultPrinter() const
{
    // "name,winspool,port"; printer names hold no comma.
    return UserRegistryText(WindowsKey, QString::fromWCharArray(DeviceValue))
        .section(QLatin1Char(','), 0, 0);
}

bool WinspoolPrinters::IsPrinterName(const QString& name) const noexcept
{
    // The spooler's names: blanks and most signs are names' own ("Microsoft Print to PDF",
    // "HP LaserJet 400 M401"). No control characters, no comma (it separates the name from its
    // port where the default is stored), no "!", and backslashes only as a connection's
    // "\\server\printer".
    if (name.isEmpty() || name.size() > 259)
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char(',') ||
            c == QLatin1Char('!'))
            return false;
    }
    if (!name.contains(QLatin1Char('\\')))
        return true;
    if (!name.startsWith(QStringLiteral("\\\\")))
        return false;
    const QStringList parts = name.mid(2).split(QLatin1Char('\\'));
    return parts.size() == 2 && !parts[0].isEmpty() && !parts[1].isEmpty();
}

void WinspoolPrinters::SetDefaultPrinter(const QString& name)
{
    // SetDefaultPrinterW with an empty name picks a printer of its own.
    if (!InstalledPrinters().contains(name, Qt::CaseInsensitive))
        ThrowSystemFailure(ERROR_INVALID_PRINTER_NAME, QString());
    if (!SetDefaultPrinterW(Wide(name)))
        ThrowSystemFailure(GetLastError(),
                           QStringLiteral("whether %1 became the default").arg(name));
}

void WinspoolPrinters::StoreUserDefault(const QString& name)
{
    LSTATUS status = ERROR_SUCCESS;
    if (name.isEmpty()) {
        status = RegDeleteKeyValueW(HKEY_CURRENT_USER, WindowsKey, DeviceValue);
        if (status == ERROR_FILE_NOT_FOUND)
            status = ERROR_SUCCESS;
    } else {
        // The port as the spooler listed the printer ("winspool,Ne01:"), where it still does.
        QString driverAndPort = UserRegistryText(DevicesKey, name);
        if (driverAndPort.isEmpty())
            driverAndPort = QStringLiteral("winspool,");
        const QString device = name + QLatin1Char(',') + driverAndPort;
        status = RegSetKeyValueW(HKEY_CURRENT_USER, WindowsKey, DeviceValue, REG_SZ, Wide(device),
                                 DWORD((device.size() + 1) * sizeof(wchar_t)));
    }
    if (status != ERROR_SUCCESS)
        ThrowSystemFailure(DWORD(status), QStringLiteral("whether the default printer was stored"));
    AnnounceDefaultChange();
}

QList<PrintJob> WinspoolPrinters::JobsAfter(const QString& printer, int jobId) const
{
    const OpenedPrinter opened(printer);
    DWORD count = 0;
    const std::vector<BYTE> buffer = Filled(
        QStringLiteral("the jobs on %1").arg(printer), [&](BYTE* data, DWORD size, DWORD* needed) {
            return EnumJobsW(opened.handle(), 0, MAXDWORD, 1, data, size, needed, &count);
        });
    const bool held = StateOf(opened, printer).Held();
    const QString user = CurrentUser();

    const auto* infos = reinterpret_cast<const JOB_INFO_1W*>(buffer.data());
    QList<PrintJob> jobs;
    for (DWORD i = 0; i < count; ++i) {
        const JOB_INFO_1W& info = infos[i];
        if (qint64(info.JobId) <= jobId || !SameUser(FromWide(info.pUserName), user))
            continue;
        PrintJob job;
        job.id = int(info.JobId);
        job.name = FromWide(info.pDocument);
        job.state = JobState(info.Status);
        job.stateMessage = FromWide(info.pStatus);
        job.printerStopped = held && !Finished(job);
        jobs.append(job);
    }
    std::sort(jobs.begin(), jobs.end(),
              [](const PrintJob& a, const PrintJob& b) { return a.id < b.id; });
    return jobs;
}

QString WinspoolPrinters::Refusal(const QString& printer) const
{
    const OpenedPrinter opened(printer);
    const PrinterState state = StateOf(opened, printer);
    return RefusalText(printer, state.status, state.attributes);
}

bool WinspoolPrinters::Paused(const QString& printer, QString& message) const
{
    const OpenedPrinter opened(printer);
    const PrinterState state = StateOf(opened, printer);
    if (!state.Held())
        return false;
    message = (state.status & PRINTER_STATUS_PAUSED) ? QStringLiteral("the printer is paused")
                                                     : QStringLiteral("the printer is offline");
    return true;
}

int WinspoolPrinters::FollowJobs(const QString& printer) noexcept
{
    try {
        if (printer.isEmpty())
            return 0;
        std::wstring wide = printer.toStdWString();
        HANDLE handle = nullptr;
        if (!OpenPrinterW(wide.data(), &handle, nullptr))
            return 0;
        NotifyOptions options(0);
        const HANDLE change =
            FindFirstPrinterChangeNotification(handle, PRINTER_CHANGE_JOB, 0, &options.options);
        if (!change || change == INVALID_HANDLE_VALUE) {
            ClosePrinter(handle);
            return 0;
        }
        const int following = ++m_lastFollowing;
        m_followings.insert(following, Following{handle, change, {}, {}});
        return following;
    } catch (...) {
        return 0;
    }
}

bool WinspoolPrinters::TakeChanges(Following& following, bool refresh)
{
    DWORD cause = 0;
    NotifyOptions options(PRINTER_NOTIFY_OPTIONS_REFRESH);
    void* data = nullptr;
    if (!FindNextPrinterChangeNotification(following.change, &cause,
                                           refresh ? &options.options : nullptr, &data))
        ThrowSystemFailure(GetLastError(), QStringLiteral("what became of the jobs it followed"));
    auto* info = static_cast<PRINTER_NOTIFY_INFO*>(data);
    if (!info)
        return true;
    const auto release = qScopeGuard([info] { FreePrinterNotifyInfo(info); });
    if (info->Flags & PRINTER_NOTIFY_INFO_DISCARDED)
        return false;
    for (DWORD i = 0; i < info->Count; ++i) {
        const PRINTER_NOTIFY_INFO_DATA& item = info->aData[i];
        if (item.Type != JOB_NOTIFY_TYPE)
            continue;
        const int id = int(item.Id);
        PrintJob& job = following.jobs[id];
        job.id = id;
        switch (item.Field) {
        case JOB_NOTIFY_FIELD_DOCUMENT:
            job.name = NotifiedText(item);
            break;
        case JOB_NOTIFY_FIELD_USER_NAME:
            following.owners[id] = NotifiedText(item);
            break;
        case JOB_NOTIFY_FIELD_STATUS_STRING:
            job.stateMessage = NotifiedText(item);
            break;
        case JOB_NOTIFY_FIELD_STATUS: {
            const PrintJob::State state = JobState(item.NotifyData.adwData[0]);
            // Deleted once printed, it was printed.
            if (job.state != PrintJob::State::Completed || state != PrintJob::State::Cancelled)
                job.state = state;
            break;
        }
        default:
            break;
        }
    }
    return true;
}

QList<PrintJob> WinspoolPrinters::FollowedJobs(int following)
{
    const auto found = m_followings.find(following);
    if (found == m_followings.end())
        return {};
    Following& state = *found;
    // Each signal carries what changed since the last read; a busy printer is read a few times
    // at most, the rest waits for the next call.
    for (int round = 0; round < 16 && WaitForSingleObject(state.change, 0) == WAIT_OBJECT_0;
         ++round) {
        if (!TakeChanges(state, false))
            TakeChanges(state, true); // it dropped some: the jobs it still holds, as they stand
    }
    const QString user = CurrentUser();
    QList<PrintJob> jobs;
    for (const PrintJob& job : std::as_const(state.jobs)) {
        const QString owner = state.owners.value(job.id);
        if (owner.isEmpty() || SameUser(owner, user))
            jobs << job;
    }
    return jobs;
}

void WinspoolPrinters::StopFollowing(int following) noexcept
{
    const auto found = m_followings.find(following);
    if (found == m_followings.end())
        return;
    FindClosePrinterChangeNotification(found->change);
    ClosePrinter(found->printer);
    m_followings.erase(found);
}

} // namespace dravenholt
