#pragma once

#include <QCursor>
#include <QString>

#include <optional>

namespace dravenholt {

// Reads a cursor picture (.cur, .ico or any image Qt reads). A .cur file's own hot spot is used;
// other pictures point with their centre. Nothing when the file holds no readable picture.
std::optional<QCursor> LoadCursorFile(const QString& path);

} // namespace dravenholt
