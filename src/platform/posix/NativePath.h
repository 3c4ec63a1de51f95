#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace dravenholt {

// The bytes the kernel sees for a path, or nothing for a text no path can have (empty, or
// holding a NUL character).
std::optional<QByteArray> NativePath(const QString& path);

} // namespace dravenholt
