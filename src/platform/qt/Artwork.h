#pragma once

#include <QIcon>
#include <QImage>
#include <QPoint>

class QPainter;

namespace dravenholt {

// The program's own pictures, drawn rather than shipped so they are sharp at any scale.
enum class ArrowDirection { Up, Down };

// The program icon on a canvas of 256 x 256 units, whatever the painter draws on (an image, or
// the scalable picture desktops are given).
void DrawProgramIcon(QPainter& painter);
QImage PaintProgramIcon(int size);
QIcon ProgramIcon();

QIcon ArrowPicture(ArrowDirection direction);

// The 32 x 32 pictures behind the default HAND-M.CUR and drag.ico files.
QImage PaintHandCursor();
inline constexpr QPoint HandCursorHotSpot{11, 1};
QImage PaintDragCursor();

} // namespace dravenholt
