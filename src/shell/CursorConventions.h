#pragma once

namespace dravenholt {

class WindowCursor;

// The pointer over a push button: the hand, unless the window is busy.
void ButtonHover(WindowCursor& cursor);
// The pointer over the window's background, the printer frame or the list: the standard arrow,
// unless the window is busy.
void BackgroundHover(WindowCursor& cursor);

} // namespace dravenholt
