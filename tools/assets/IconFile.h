#pragma once

#include <QImage>
#include <QPoint>
#include <QString>

namespace dravenholt {

// Writes one 32-bit picture as a Windows icon (.ico) or, with a hot spot, a cursor (.cur).
bool WriteIconFile(const QString& path, const QImage& picture);
bool WriteCursorFile(const QString& path, const QImage& picture, QPoint hotSpot);

} // namespace dravenholt
