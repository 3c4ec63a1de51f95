#pragma once

#include <QString>

#include <functional>

namespace dravenholt {

// How the office adapter reaches its own headless office.
struct UnoOptions {
    QString officeProgram; // the soffice executable
    QString profileFolder; // private user installation, never the user's own profile
    QString pipeName;      // private pipe the office accepts connections on
    int startTimeoutMs = 60000;
    // The printer CUPS now holds as default; the office is restarted when its own differs.
    std::function<QString()> systemDefaultPrinter;
};

// The defaults for this user: the profile under the cache folder, a pipe of its own.
UnoOptions DefaultUnoOptions();

} // namespace dravenholt
