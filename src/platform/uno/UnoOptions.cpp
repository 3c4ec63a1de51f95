#include "UnoOptions.h"

#include <QCryptographicHash>
#include <QStandardPaths>

#include <unistd.h>

namespace dravenholt {

UnoOptions DefaultUnoOptions(const QString& copyKey)
{
    UnoOptions options;
    options.officeProgram = QStringLiteral(DRAVENHOLT_OFFICE_PROGRAM);
    options.profileFolder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                            QStringLiteral("/dravenholt/office-") + copyKey;
    // Named after the user and the profile, so another profile never reaches this office.
    const QByteArray profileHash =
        QCryptographicHash::hash(options.profileFolder.toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(8);
    options.pipeName =
        QStringLiteral("dravenholt-%1-%2").arg(::getuid()).arg(QString::fromLatin1(profileHash));
    return options;
}

} // namespace dravenholt
