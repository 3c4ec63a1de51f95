#pragma once

#include <QPoint>
#include <QRect>

namespace dravenholt::testing {

// Where a user's pointer finds the main window's controls, from the window's top left corner
// (536 x 381, on both systems), for the whole-program tests.
inline const QPoint AddFilesButton(136, 197);
inline const QPoint AddFolderButton(400, 197);
inline const QPoint SamplesButton(400, 231);
inline const QPoint FirstRow(60, 34);
inline const QPoint MoveUpButton(500, 48);
inline const QPoint PrinterList(268, 279);
inline const QPoint StartButton(268, 323);
// The list's rows, below its column header and inside its frame.
inline const QRect ListRows(12, 30, 300, 144);

} // namespace dravenholt::testing
