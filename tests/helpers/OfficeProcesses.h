#pragma once

#include <QList>
#include <QString>

#include <sys/types.h>

namespace dravenholt::testing {

// The office processes whose command line names the given pipe.
QList<pid_t> OfficeProcessesOnPipe(const QString& pipeName);

} // namespace dravenholt::testing
