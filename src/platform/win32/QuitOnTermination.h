#pragma once

#include <functional>

namespace dravenholt {

// Ctrl+C and Ctrl+Break, and a closed console, a logoff or a shutdown as a console sees them,
// run end from the event loop. It ends the program as closing the window does, so the program
// still cleans up after itself (the office it started ends too). The window's own end of
// session (WM_QUERYENDSESSION) is Qt's.
void QuitOnTerminationSignals(std::function<void()> end);

} // namespace dravenholt
