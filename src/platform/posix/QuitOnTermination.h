#pragma once

#include <functional>

namespace dravenholt {

// SIGTERM, SIGINT and SIGHUP (a logout, a kill, Ctrl+C) call end on the event loop, which should
// end the program as closing the window does, so it still cleans up after itself (the office it
// started ends too).
void QuitOnTerminationSignals(std::function<void()> end);

} // namespace dravenholt
