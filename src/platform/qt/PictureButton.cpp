#include "PictureButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace dravenholt {

PictureButton::PictureButton(const QIcon& picture, const QString& caption, QWidget* parent)
    : QPushButton(picture, caption, parent)
{
    setIconSize(QSize(32, 32));
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const int shift = isDown() ? 1 : 0;
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const QPixmap picture = icon().pixmap(iconSize(), devicePixelRatio(), mode);

    const QFontMetrics metrics(font());
    const QRect textBounds =
        metrics.boundingRect(area, Qt::AlignHCenter | Qt::TextWordWrap, caption);
    const int spacing = 4;
    const int total = iconSize().height() + spacing + textBounds.height();
    const int top = area.top() + qMax(0, (area.height() - total) / 2) + shift;

    painter.drawPixmap(area.left() + (area.width() - iconSize().width()) / 2 + shift, top, picture);
    const QRect textArea(area.left() + shift, top + iconSize().height() + spacing, area.width(),
                         textBounds.height());
    painter.drawItemText(textArea, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, palette(),
                         isEnabled(), caption, QPalette::ButtonText);
}

} // namespace dravenholt
