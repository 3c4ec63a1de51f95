#pragma once

#include <QString>

#include <optional>
#include <string>

namespace dravenholt {

// A path as the wide Windows calls take it: "\" for every "/" and, for a path too long for the
// classic form (MAX_PATH), the "\\?\" form that has no such limit. Nothing for a text no path
// can have (empty, or holding a NUL character).
std::optional<std::wstring> WindowsPath(const QString& path);

// True for the root of a drive ("C:\", "C:/") or of a network share ("\\server\share",
// "\\server\share\"), and for "\" (the root of the current drive). "C:" alone is the current
// folder of drive C, no root.
bool IsWindowsRoot(const QString& path);

} // namespace dravenholt
