#pragma once

#include <QString>

#include <functional>

namespace dravenholt::testing {

// Looks at a condition until it holds or timeoutMs has passed, and answers whether it held.
// look answers whether it holds, and says in seen what it found: after the wait, seen holds
// what the last look found, for the failure message. Between looks the thread waits
// intervalMs: the conditions are another process's doing, which no signal here tells.
bool WaitUntil(int timeoutMs, const std::function<bool(QString& seen)>& look, QString& seen,
               int intervalMs = 20);

} // namespace dravenholt::testing
