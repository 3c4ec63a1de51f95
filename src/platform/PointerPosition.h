#pragma once

#include <QPoint>

namespace dravenholt {

// Where the pointer is on the screen, in pixels from the screen's top left.
class PointerPosition {
public:
    virtual ~PointerPosition() = default;

    virtual QPoint ScreenPosition() const = 0;
};

} // namespace dravenholt
