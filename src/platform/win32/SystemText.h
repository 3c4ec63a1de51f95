#pragma once

#include <QString>

#include <windows.h>

namespace dravenholt {

// The system's own description of an error code, without its line break; empty when the
// system has none for it (wine has none for COM's codes).
QString SystemText(DWORD code);

} // namespace dravenholt
