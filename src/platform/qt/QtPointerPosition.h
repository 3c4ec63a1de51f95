/*
 * Declares the PointerPosition that is backed by Qt's global cursor.
 */
#pragma once

#include "platform/PointerPosition.h"

namespace dravenholt {

class QtPointerPosition final : public PointerPosition {
public:
    QPoint ScreenPosition() const noexcept override;
};

} // namespace dravenholt
