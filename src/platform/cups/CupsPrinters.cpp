#include "CupsPrinters.h"

#include "platform/Failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cups/cups.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace dravenholt {

namespace {

QString DestinationName(const cups_dest_t& destination)
{
    QString name = QString::fromUtf8(destination.name);
    if (destination.instance)
        name += QLatin1Char('/') + QString::fromUtf8(destination.instance);
    return name;
}

static_assert(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE == FailureCode::PrintServiceUnavailable);

[[noreturn]] void ThrowCupsFailure(ipp_status_t status)
{
    QString description = QString::fromUtf8(cupsLastErrorString());
    // CUPS names only the socket's errno ("Bad file descriptor"); say what is missing.
    if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
        description =
            QStringLiteral("The printing service (CUPS) cannot be reached: ") + description;
    throw Failure(qint32(status), description);
}

// The destinations as CUPS has them now; the list is freed when this goes.
class Destinations final {
public:
    Destinations()
    {
        m_count = cupsGetDests2(CUPS_HTTP_DEFAULT, &m_destinations);
        const ipp_status_t status = cupsLastError();
        // No destination at all is an ordinary state; a server that cannot be asked is not.
        if (m_count == 0 && status > IPP_STATUS_OK_EVENTS_COMPLETE &&
            status != IPP_STATUS_ERROR_NOT_FOUND) {
            cupsFreeDests(m_count, m_destinations);
            ThrowCupsFailure(status);
        }
    }
    ~Destinations() { cupsFreeDests(m_count, m_destinations); }
    Destinations(const Destinations&) = delete;
    Destinations& operator=(const Destinations&) = delete;

    cups_dest_t* begin() const { return m_destinations; }
    cups_dest_t* end() const { return m_destinations + m_count; }

private:
    cups_dest_t* m_destinations = nullptr;
    int m_count = 0;
};

struct IppFree {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using IppMessage = std::unique_ptr<ipp_t, IppFree>;

// A request on a printer with no attributes asked for.
IppMessage PrinterRequest(ipp_op_t operation, const QString& printer)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/printers/%s", printer.section(QLatin1Char('/'), 0, 0).toUtf8().constData());
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    return IppMessage(request);
}

// One request about a printer, answered by the scheduler or thrown as its failure.
IppMessage AskAboutPrinter(ipp_op_t operation, const QString& printer,
                           std::initializer_list<const char*> attributes)
{
    IppMessage request = PrinterRequest(operation, printer);
    const std::vector<const char*> names(attributes);
    ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(names.size()), nullptr, names.data());
    return request;
}

IppMessage Send(IppMessage request)
{
    IppMessage response(cupsDoRequest(CUPS_HTTP_DEFAULT, request.release(), "/"));
    const ipp_status_t status = cupsLastError();
    if (!response || status > IPP_STATUS_OK_EVENTS_COMPLETE)
        ThrowCupsFailure(status);
    return response;
}

PrintJob::State JobState(int state)
{
    switch (ipp_jstate_t(state)) {
    case IPP_JSTATE_PENDING:
        return PrintJob::State::Pending;
    case IPP_JSTATE_HELD:
        return PrintJob::State::Held;
    case IPP_JSTATE_PROCESSING:
        return PrintJob::State::Processing;
    case IPP_JSTATE_STOPPED:
        return PrintJob::State::Stopped;
    case IPP_JSTATE_CANCELED:
        return PrintJob::State::Cancelled;
    case IPP_JSTATE_ABORTED:
        return PrintJob::State::Aborted;
    case IPP_JSTATE_COMPLETED:
        return PrintJob::State::Completed;
    }
    return PrintJob::State::Pending;
}

QString TextOf(ipp_attribute_t* attribute)
{
    return attribute ? QString::fromUtf8(ippGetString(attribute, 0, nullptr)) : QString();
}

// The file lpoptions -d writes, as libcups finds it.
QString UserOptionsFile()
{
    return QDir::homePath() + QStringLiteral("/.cups/lpoptions");
}

// Its lines; none when there is no file.
QStringList UserOptionLines()
{
    QFile file(UserOptionsFile());
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw FileFailure(file);
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList Words(const QString& line)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return line.trimmed().split(blanks);
}

// A "Dest" or "Default" line: the keyword, the printer, and its options.
bool HasKeyword(const QStringList& words, const char* keyword)
{
    return words.size() >= 2 && words[0].compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

} // namespace

QStringList CupsPrinters::InstalledPrinters() const
{
    const Destinations destinations;
    QStringList names;
    for (const cups_dest_t& destination : destinations)
        names << DestinationName(destination);
    return names;
}

QString CupsPrinters::DefaultPrinter() const
{
    // libcups passes over a user's options file it cannot read and answers with another
    // default than the one the user stored: the default is read as UserDefaultPrinter reads it,
    // and such a file fails both alike.
    UserOptionLines();
    // Only the default is asked for: cheaper than listing every destination. The same rules
    // pick it (LPDEST, PRINTER, lpoptions, the server).
    cups_dest_t* destination = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!destination) {
        const ipp_status_t status = cupsLastError();
        // No default, or an lpoptions default that names a removed printer: no default.
        if (status <= IPP_STATUS_OK_EVENTS_COMPLETE || status == IPP_STATUS_ERROR_NOT_FOUND)
            return {};
        ThrowCupsFailure(status);
    }
    const QString name = DestinationName(*destination);
    cupsFreeDests(1, destination);
    return name;
}

QString CupsPrinters::UserDefaultPrinter() const
{
    // libcups answers with the environment's or the server's default where the user stored
    // none; only the file tells what the user stored. Its last "Default" line counts, as for
    // libcups.
    QString name;
    for (const QString& line : UserOptionLines()) {
        const QStringList words = Words(line);
        if (HasKeyword(words, "Default"))
            name = words[1];
    }
    return name;
}

void CupsPrinters::StoreUserDefault(const QString& name)
{
    // The file is edited line by line, as lpoptions -d leaves it: the "Default" line becomes a
    // "Dest" line where it carries options, the named printer's line becomes the "Default" one.
    // Every other line, the options of printers that are away now included, stays as it was.
    bool stored = name.isEmpty();
    QStringList edited;
    for (const QString& line : UserOptionLines()) {
        QStringList words = Words(line);
        const bool isDefault = HasKeyword(words, "Default");
        if (!isDefault && !HasKeyword(words, "Dest")) {
            edited << line;
            continue;
        }
        if (isDefault && words.size() == 2 && words[1] != name)
            continue; // nothing but the old default itself
        const bool becomesDefault = !stored && words[1] == name;
        stored = stored || becomesDefault;
        if (isDefault == becomesDefault) {
            edited << line;
        } else {
            words[0] = becomesDefault ? QStringLiteral("Default") : QStringLiteral("Dest");
            edited << words.join(QLatin1Char(' '));
        }
    }
    if (!stored)
        edited << QStringLiteral("Default ") + name;

    if (edited.isEmpty()) {
        // Nothing left to keep: no file, as for a user who never stored a default (libcups
        // reads a missing file as an empty one). A run on the printers of a user who had no
        // file so leaves none behind.
        QFile file(UserOptionsFile());
        if (file.exists() && !file.remove())
            throw FileFailure(file);
        return;
    }

    const QString folder = QFileInfo(UserOptionsFile()).absolutePath();
    QDir().mkpath(folder);
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QSaveFile out(UserOptionsFile());
    if (!out.open(QIODevice::WriteOnly))
        throw FileFailure(out);
    for (const QString& line : std::as_const(edited))
        out.write((line + QLatin1Char('\n')).toUtf8());
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                       QFileDevice::ReadOther);
    if (!out.commit())
        throw FileFailure(out);
}

QList<PrintJob> CupsPrinters::JobsAfter(const QString& printer, int jobId) const
{
    IppMessage request = AskAboutPrinter(
        IPP_OP_GET_JOBS, printer,
        {"job-id", "job-name", "job-state", "job-state-message", "job-state-reasons"});
    ippAddBoolean(request.get(), IPP_TAG_OPERATION, "my-jobs", 1);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "first-job-id", jobId + 1);
    const IppMessage response = Send(std::move(request));

    QList<PrintJob> jobs;
    PrintJob job;
    const auto keep = [&] {
        if (job.id > jobId)
            jobs.append(job);
        job = PrintJob();
    };
    for (ipp_attribute_t* attribute = ippFirstAttribute(response.get()); attribute;
         attribute = ippNextAttribute(response.get())) {
        const char* name = ippGetName(attribute);
        if (ippGetGroupTag(attribute) != IPP_TAG_JOB || !name) {
            keep(); // a separator between jobs
            continue;
        }
        const QByteArray key(name);
        if (key == "job-id")
            job.id = ippGetInteger(attribute, 0);
        else if (key == "job-name")
            job.name = TextOf(attribute);
        else if (key == "job-state")
            job.state = JobState(ippGetInteger(attribute, 0));
        else if (key == "job-state-message")
            job.stateMessage = TextOf(attribute);
        else if (key == "job-state-reasons") {
            for (int i = 0; i < ippGetCount(attribute); ++i) {
                if (qstrcmp(ippGetString(attribute, i, nullptr), "printer-stopped") == 0)
                    job.printerStopped = true;
            }
        }
    }
    keep();
    std::sort(jobs.begin(), jobs.end(),
              [](const PrintJob& a, const PrintJob& b) { return a.id < b.id; });
    return jobs;
}

QString CupsPrinters::Refusal(const QString& printer) const
{
    const IppMessage response =
        Send(AskAboutPrinter(IPP_OP_GET_PRINTER_ATTRIBUTES, printer,
                             {"printer-is-accepting-jobs", "printer-state-message"}));
    ipp_attribute_t* accepting =
        ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    if (!accepting || ippGetBoolean(accepting, 0))
        return {};
    const QString message =
        TextOf(ippFindAttribute(response.get(), "printer-state-message", IPP_TAG_TEXT));
    QString why = QStringLiteral("the printer %1 does not accept jobs").arg(printer);
    if (!message.isEmpty())
        why += QStringLiteral(" (%1)").arg(message);
    return why;
}

bool CupsPrinters::Paused(const QString& printer, QString& message) const
{
    const IppMessage response = Send(AskAboutPrinter(IPP_OP_GET_PRINTER_ATTRIBUTES, printer,
                                                     {"printer-state", "printer-state-message"}));
    ipp_attribute_t* state = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM);
    if (!state || ippGetInteger(state, 0) != IPP_PSTATE_STOPPED)
        return false;
    message = TextOf(ippFindAttribute(response.get(), "printer-state-message", IPP_TAG_TEXT));
    return true;
}

int CupsPrinters::FollowJobs(const QString& printer) noexcept
{
    try {
        IppMessage request = PrinterRequest(IPP_OP_CREATE_PRINTER_SUBSCRIPTIONS, printer);
        ippAddString(request.get(), IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-pull-method",
                     nullptr, "ippget");
        static const char* const events[] = {"job-created", "job-state-changed", "job-completed"};
        ippAddStrings(request.get(), IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-events",
                      int(std::size(events)), nullptr, events);
        // Ended with the run; should the program die first, CUPS drops it within a day.
        ippAddInteger(request.get(), IPP_TAG_SUBSCRIPTION, IPP_TAG_INTEGER, "notify-lease-duration",
                      86400);
        const IppMessage response = Send(std::move(request));
        ipp_attribute_t* id =
            ippFindAttribute(response.get(), "notify-subscription-id", IPP_TAG_INTEGER);
        if (!id || ippGetInteger(id, 0) <= 0)
            return 0;
        const int following = ippGetInteger(id, 0);
        m_followings.insert(following, Following{printer, 0, {}});
        return following;
    } catch (...) {
        return 0;
    }
}

QList<PrintJob> CupsPrinters::FollowedJobs(int following)
{
    const auto found = m_followings.find(following);
    if (found == m_followings.end())
        return {};
    Following& state = *found;
    IppMessage request = PrinterRequest(IPP_OP_GET_NOTIFICATIONS, state.printer);
    ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-ids",
                  following);
    ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-sequence-numbers",
                  state.lastEvent + 1);
    ippAddBoolean(request.get(), IPP_TAG_OPERATION, "notify-wait", 0);
    const IppMessage response = Send(std::move(request));

    // Each event is a group of its own: its number, the job and the job's state then.
    int sequence = 0;
    PrintJob job;
    const auto take = [&] {
        if (job.id > 0) {
            PrintJob& known = state.jobs[job.id];
            known.id = job.id;
            if (!job.name.isEmpty())
                known.name = job.name;
            known.state = job.state;
        }
        state.lastEvent = std::max(state.lastEvent, sequence);
        sequence = 0;
        job = PrintJob();
    };
    for (ipp_attribute_t* attribute = ippFirstAttribute(response.get()); attribute;
         attribute = ippNextAttribute(response.get())) {
        const char* name = ippGetName(attribute);
        if (ippGetGroupTag(attribute) != IPP_TAG_EVENT_NOTIFICATION || !name) {
            take(); // a separator between events
            continue;
        }
        const QByteArray key(name);
        if (key == "notify-sequence-number")
            sequence = ippGetInteger(attribute, 0);
        else if (key == "notify-job-id")
            job.id = ippGetInteger(attribute, 0);
        else if (key == "job-name")
            job.name = TextOf(attribute);
        else if (key == "job-state")
            job.state = JobState(ippGetInteger(attribute, 0));
    }
    take();
    return state.jobs.values();
}

void CupsPrinters::StopFollowing(int following) noexcept
{
    const auto found = m_followings.find(following);
    if (found == m_followings.end())
        return;
    try {
        IppMessage request = PrinterRequest(IPP_OP_CANCEL_SUBSCRIPTION, found->printer);
        ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-id",
                      following);
        Send(std::move(request));
    } catch (...) {
        // Gone with the print service; CUPS drops it when its lease ends.
    }
    m_followings.erase(found);
}

bool CupsPrinters::IsPrinterName(const QString& name) const noexcept
{
    // CUPS's own rules for a destination's name (a queue, or queue/instance): printable, no
    // blank (lpoptions would read what follows as options), no quote, no "#", no backslash; at
    // most 127 characters.
    return !name.isEmpty() && name.size() <= 127 &&
           std::none_of(name.cbegin(), name.cend(), [](QChar c) {
               return c.unicode() <= 0x20 || c.unicode() == 0x7f || c == QLatin1Char('\\') ||
                      c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('#');
           });
}

void CupsPrinters::SetDefaultPrinter(const QString& name)
{
    if (!InstalledPrinters().contains(name))
        throw Failure(FailureCode::Unexpected,
                      QStringLiteral("There is no printer named \"%1\"").arg(name));
    StoreUserDefault(name);
}

} // namespace dravenholt
