#pragma once

#include <QPoint>
#include <QtGlobal>

namespace dravenholt {

// Where the pointer is on the screen, in pixels from the screen's top left.
class PointerPosition {
public:
    PointerPosition() = default;
    virtual ~PointerPosition() = default;
    Q_DISABLE_COPY_MOVE(PointerPosition)

    virtual QPoint ScreenPosition() const noexcept = 0;
};

} // namespace dravenholt
