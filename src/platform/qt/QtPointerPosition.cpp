/*
 * Reads the mouse pointer's position in global screen coordinates from QCursor.
 */
#include "QtPointerPosition.h"

#include <QCursor>

namespace dravenholt {

QPoint QtPointerPosition::ScreenPosition() const noexcept
{
    return QCursor::pos();
}

} // namespace dravenholt
