#include "Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace dravenholt {

namespace {

QImage TransparentImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QPainterPath RoundedRect(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

void DrawProgramIcon(QPainter& painter)
{
    // A stack of spreadsheets...
    painter.setPen(QPen(QColor(0x7d, 0x8c, 0x99), 6));
    painter.setBrush(QColor(0xe3, 0xea, 0xf0));
    painter.drawRoundedRect(QRectF(64, 14, 150, 186), 12, 12);
    painter.setPen(QPen(QColor(0x4d, 0x5c, 0x6a), 6));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(34, 38, 150, 190), 12, 12);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2e, 0x8b, 0x57));
    painter.drawPath(RoundedRect(QRectF(37, 41, 144, 38), 9));
    painter.drawRect(QRectF(37, 64, 144, 15));
    painter.setPen(QPen(QColor(0xb4, 0xc1, 0xcc), 4));
    for (int x : {82, 132})
        painter.drawLine(QLineF(x, 79, x, 224));
    for (int y = 108; y < 224; y += 29)
        painter.drawLine(QLineF(37, y, 181, y));

    // ...and the printer they go to.
    painter.setPen(QPen(Qt::white, 8));
    painter.setBrush(QColor(0x2f, 0x6d, 0xb5));
    painter.drawEllipse(QPointF(184, 184), 64, 64);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(164, 146, 40, 24));
    painter.drawPath(RoundedRect(QRectF(146, 168, 76, 38), 8));
    painter.setBrush(QColor(0x2f, 0x6d, 0xb5));
    painter.drawRect(QRectF(160, 192, 48, 6));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(164, 198, 40, 28));
    painter.setPen(QPen(QColor(0x2f, 0x6d, 0xb5), 4));
    painter.drawLine(QLineF(172, 208, 196, 208));
    painter.drawLine(QLineF(172, 217, 190, 217));
}

QImage PaintProgramIcon(int size)
{
    QImage image = TransparentImage(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 256.0, size / 256.0);
    DrawProgramIcon(painter);
    return image;
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(PaintProgramIcon(size)));
    return icon;
}

QIcon ArrowPicture(ArrowDirection direction)
{
    QIcon icon;
    for (int scale : {1, 2}) {
        QImage image = TransparentImage(32 * scale);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        if (direction == ArrowDirection::Down) {
            painter.translate(0, 32);
            painter.scale(1, -1);
        }
        const QPolygonF arrow(
            {{16, 2.5}, {29.5, 16}, {21.5, 16}, {21.5, 29.5}, {10.5, 29.5}, {10.5, 16}, {2.5, 16}});
        QLinearGradient fill(0, 2, 0, 30);
        fill.setColorAt(0, QColor(0x5a, 0x9c, 0xe4));
        fill.setColorAt(1, QColor(0x1f, 0x5f, 0xa8));
        painter.setPen(
            QPen(QColor(0x16, 0x45, 0x7c), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(fill);
        painter.drawPolygon(arrow);
        painter.end();
        QPixmap pixmap = QPixmap::fromImage(image);
        pixmap.setDevicePixelRatio(scale);
        icon.addPixmap(pixmap);
    }
    return icon;
}

QImage PaintHandCursor()
{
    QImage image = TransparentImage(32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QPainterPath hand = RoundedRect(QRectF(8.5, 0.5, 5, 18), 2.5);
    hand = hand.united(RoundedRect(QRectF(13.5, 8.5, 4.5, 11), 2.2));
    hand = hand.united(RoundedRect(QRectF(18, 9.5, 4.5, 10), 2.2));
    hand = hand.united(RoundedRect(QRectF(22.5, 11.5, 4, 9), 2));
    QTransform thumbPlace;
    thumbPlace.translate(3, 13.5);
    thumbPlace.rotate(42);
    hand = hand.united(thumbPlace.map(RoundedRect(QRectF(0, -2.5, 11, 5), 2.5)));
    hand = hand.united(RoundedRect(QRectF(8.5, 15.5, 18, 14), 4));

    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(Qt::white);
    painter.drawPath(hand);
    for (const QLineF& crease :
         {QLineF(13.5, 12, 13.5, 17), QLineF(18, 13, 18, 17), QLineF(22.5, 14, 22.5, 17)})
        painter.drawLine(crease);
    return image;
}

QImage PaintDragCursor()
{
    QImage image = TransparentImage(32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));

    // A small sheet with a double arrow, carried by the usual pointer.
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(15.5, 13.5, 13, 16));
    for (qreal y : {18.5, 21.5, 24.5})
        painter.drawLine(QLineF(18, y, 26, y));
    const QPolygonF pointer(
        {{1.5, 1.5}, {1.5, 19.5}, {6, 15}, {9.5, 22.5}, {12.5, 21}, {9, 13.5}, {15, 13.5}});
    painter.drawPolygon(pointer);
    return image;
}

} // namespace dravenholt
