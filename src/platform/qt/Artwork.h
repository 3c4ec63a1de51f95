#pragma once

#include <QIcon>
#include <QImage>
#include <QPoint>

namespace dravenholt {

// The program's own pictures, drawn rather than shipped so they are sharp at any scale.
enum class ArrowDirection { Up, Down };

QImage PaintProgramIcon(int size);
QIcon ProgramIcon();

QIcon ArrowPicture(ArrowDirection direction);

// The 32 x 32 pictures behind the default HAND-M.CUR and drag.ico files.
QImage PaintHandCursor();
inline constexpr QPoint HandCursorHotSpot{11, 1};
QImage PaintDragCursor();

} // namespace dravenholt
