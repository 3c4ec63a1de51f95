#pragma once

#include <functional>

namespace dravenholt {

// SIGTERM, SIGINT and SIGHUP (a logout, a kill, Ctrl+C) run end from the event loop. It ends the
// program as closing the window does, so the program still cleans up after itself (the office
// it started ends too).
void QuitOnTerminationSignals(std::function<void()> end);

} // namespace dravenholt
