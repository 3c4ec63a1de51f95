#pragma once

#include <functional>

namespace dravenholt {

// The system's requests to end the program run end from the event loop. It ends the program as
// closing the window does, so the program still cleans up after itself (the office it started
// ends too). On Linux: SIGTERM, SIGINT and SIGHUP (a logout, a kill, Ctrl+C). On Windows: Ctrl+C
// and Ctrl+Break, and a closed console, a logoff or a shutdown as a console sees them; the
// window's own end of session (WM_QUERYENDSESSION) is Qt's. Each system's adapters implement it.
void QuitOnTerminationSignals(std::function<void()> end);

} // namespace dravenholt
