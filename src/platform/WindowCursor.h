#pragma once

#include <QString>
#include <QtGlobal>

namespace dravenholt {

enum class CursorShape { Standard, Hourglass, Custom };

// The main window's cursor. The hourglass marks the window as busy; commands test for it.
class WindowCursor {
public:
    WindowCursor() = default;
    virtual ~WindowCursor() = default;
    Q_DISABLE_COPY_MOVE(WindowCursor)

    virtual CursorShape Shape() const noexcept = 0;
    virtual void SetShape(CursorShape shape) noexcept = 0;
    // Loads the picture the custom shape shows; throws Failure when the file is no cursor picture.
    virtual void LoadCustomPicture(const QString& path) = 0;
};

} // namespace dravenholt
