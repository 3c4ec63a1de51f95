#include "StateFolder.h"

#include <QStandardPaths>

namespace dravenholt {

QString UserStateFolder()
{
    // The user's local application data, as the system names it (%LOCALAPPDATA%). Named here
    // rather than through the executable's name, which tools and tests do not share.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Dravenholt");
}

} // namespace dravenholt
