#include "CupsPrinters.h"

#include "platform/Failure.h"

#include <cups/cups.h>

namespace dravenholt {

namespace {

QString DestinationName(const cups_dest_t& destination)
{
    QString name = QString::fromUtf8(destination.name);
    if (destination.instance)
        name += QLatin1Char('/') + QString::fromUtf8(destination.instance);
    return name;
}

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
    int count() const { return m_count; }
    cups_dest_t* data() const { return m_destinations; }

private:
    cups_dest_t* m_destinations = nullptr;
    int m_count = 0;
};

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
    // Only the default is asked for: cheaper than listing every destination, and asked before
    // every office request. The same rules pick it (LPDEST, PRINTER, lpoptions, the server).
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

void CupsPrinters::SetDefaultPrinter(const QString& name)
{
    const Destinations destinations;
    bool found = false;
    for (cups_dest_t& destination : destinations) {
        destination.is_default = DestinationName(destination) == name;
        found = found || destination.is_default;
    }
    if (!found)
        throw Failure(FailureCode::Unexpected,
                      QStringLiteral("There is no printer named \"%1\"").arg(name));
    if (cupsSetDests2(CUPS_HTTP_DEFAULT, destinations.count(), destinations.data()) != 0)
        throw Failure(qint32(cupsLastError()), QString::fromUtf8(cupsLastErrorString()));
}

} // namespace dravenholt
