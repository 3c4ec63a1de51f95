#pragma once

#include "platform/automation/OfficeDeadline.h"

#include <QString>

namespace dravenholt {

// How the office adapter reaches its own headless office.
struct UnoOptions {
    QString officeProgram; // the soffice executable
    QString profileFolder; // private user installation, never the user's own profile
    QString pipeName;      // private pipe the office accepts connections on
    // How long a starting office may take to answer: an office that is there but slow (a
    // loaded machine, a cold disk, a new profile being set up) is waited for, not taken for a
    // missing one.
    int startTimeoutMs = 300000;
    // How long one call into the office may take before the office is ended.
    int callTimeoutMs = OfficeCallDeadlineMs;
    // Between two documents an office whose resident memory has grown past this is ended, and
    // the next call starts a new one; 0 for never. A fresh office here takes about 140 MB.
    int officeMemoryBoundMb = 400;
};

// The defaults for one running copy of the program, told apart by its key: a profile of its own
// under the user's cache folder and a pipe of its own, so that copies never share an office.
UnoOptions DefaultUnoOptions(const QString& copyKey = QStringLiteral("1"));

} // namespace dravenholt
