#pragma once

#include "platform/WindowCursor.h"

#include <QCursor>
#include <QPointer>

#include <optional>

class QWidget;

namespace dravenholt {

// The cursor of a top-level window; its children show it unless they have a cursor of their own.
class QtWindowCursor final : public WindowCursor {
public:
    explicit QtWindowCursor(QWidget* window);

    CursorShape Shape() const noexcept override { return m_shape; }
    void SetShape(CursorShape shape) noexcept override;
    void LoadCustomPicture(const QString& path) override;

    bool HasCustomPicture() const { return m_custom.has_value(); }

private:
    QPointer<QWidget> m_window;
    CursorShape m_shape = CursorShape::Standard;
    std::optional<QCursor> m_custom;
};

} // namespace dravenholt
