#pragma once

#include "platform/PointerPosition.h"

namespace dravenholt {

class FakePointerPosition final : public PointerPosition {
public:
    QPoint ScreenPosition() const noexcept override { return position; }

    QPoint position{0, 335}; // between the two scroll rows by default
};

} // namespace dravenholt
