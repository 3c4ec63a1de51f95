/*
 * Maps the program's cursor shapes to Qt cursors on one window, and keeps the shape and custom
 * picture for later calls.
 */
#include "QtWindowCursor.h"

#include "CursorFile.h"
#include "platform/Failure.h"

#include <QWidget>

namespace dravenholt {

QtWindowCursor::QtWindowCursor(QWidget* window)
    : m_window(window)
{
}

void QtWindowCursor::SetShape(CursorShape shape) noexcept
{
    // Stored before the window check, so Shape() answers correctly even after the window is gone.
    m_shape = shape;
    if (!m_window)
        return;
    switch (shape) {
    case CursorShape::Standard:
        m_window->setCursor(Qt::ArrowCursor);
        break;
    case CursorShape::Hourglass:
        m_window->setCursor(Qt::WaitCursor);
        break;
    case CursorShape::Custom:
        // Without a picture the custom shape shows the standard arrow.
        m_window->setCursor(m_custom.value_or(QCursor(Qt::ArrowCursor)));
        break;
    }
}

void QtWindowCursor::LoadCustomPicture(const QString& path)
{
    auto cursor = LoadCursorFile(path);
    if (!cursor)
        throw Failure(FailureCode::InvalidPicture, QStringLiteral("Invalid picture"));
    m_custom = std::move(cursor);
    // The widget holds its own copy of the earlier cursor, so the shape is set again to show the
    // new picture.
    if (m_shape == CursorShape::Custom)
        SetShape(m_shape);
}

} // namespace dravenholt
