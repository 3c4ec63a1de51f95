#include "UnoOptions.h"

#include <QStandardPaths>

#include <unistd.h>

namespace dravenholt {

UnoOptions DefaultUnoOptions()
{
    UnoOptions options;
    options.officeProgram = QStringLiteral(DRAVENHOLT_OFFICE_PROGRAM);
    options.profileFolder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                            QStringLiteral("/dravenholt/office");
    options.pipeName = QStringLiteral("dravenholt-%1").arg(::getuid());
    return options;
}

} // namespace dravenholt
