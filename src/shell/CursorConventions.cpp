#include "CursorConventions.h"

#include "platform/WindowCursor.h"

namespace dravenholt {

void ButtonHover(WindowCursor& cursor)
{
    if (cursor.Shape() != CursorShape::Hourglass)
        cursor.SetShape(CursorShape::Custom);
}

void BackgroundHover(WindowCursor& cursor)
{
    if (cursor.Shape() != CursorShape::Hourglass)
        cursor.SetShape(CursorShape::Standard);
}

} // namespace dravenholt
