#pragma once

#include <QString>

#include <optional>
#include <string>

namespace dravenholt {

// A path as the wide Windows calls take it: "\" for every "/" and, for a path too long for the
// classic form (MAX_PATH), the "\\?\" form that has no such limit. Nothing for a text no path
// can have (empty, or holding a NUL character).
std::optional<std::wstring> WindowsPath(const QString& path);

} // namespace dravenholt
