#include "StateFolder.h"

#include <QDir>

namespace dravenholt {

QString UserStateFolder()
{
    // A relative XDG_STATE_HOME is invalid and ignored, as the base directory rules say.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/dravenholt");
}

} // namespace dravenholt
