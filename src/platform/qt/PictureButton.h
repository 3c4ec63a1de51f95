#pragma once

#include <QPushButton>

namespace dravenholt {

// A push button whose picture stands above its caption; the caption wraps to the button's width.
class PictureButton final : public QPushButton {
    Q_OBJECT
public:
    PictureButton(const QIcon& picture, const QString& caption, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace dravenholt
