#include "QtPointerPosition.h"

#include <QCursor>

namespace dravenholt {

QPoint QtPointerPosition::ScreenPosition() const
{
    return QCursor::pos();
}

} // namespace dravenholt
