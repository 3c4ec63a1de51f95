#pragma once

#include "platform/WindowCursor.h"

namespace dravenholt {

class FakeWindowCursor final : public WindowCursor {
public:
    CursorShape Shape() const noexcept override { return shape; }
    void SetShape(CursorShape newShape) noexcept override { shape = newShape; }
    void LoadCustomPicture(const QString& path) override { picture = path; }

    CursorShape shape = CursorShape::Standard;
    QString picture;
};

} // namespace dravenholt
