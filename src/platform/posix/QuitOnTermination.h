#pragma once

namespace dravenholt {

// SIGTERM, SIGINT and SIGHUP (a logout, a kill, Ctrl+C) end the event loop as closing the
// window does, so the program still cleans up after itself (the office it started ends too).
void QuitOnTerminationSignals();

} // namespace dravenholt
