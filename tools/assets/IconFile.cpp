#include "IconFile.h"

#include <QDataStream>
#include <QFile>

namespace dravenholt {

namespace {

// Icon directory, one entry, then the picture as a bottom-up 32-bit DIB with its AND mask.
bool Write(const QString& path, const QImage& picture, quint16 type, quint16 field1, quint16 field2)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    const int maskStride = ((width + 31) / 32) * 4;
    const quint32 dibSize = 40 + quint32(width * height * 4 + maskStride * height);

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);

    out << quint16(0) << type << quint16(1);
    out << quint8(width >= 256 ? 0 : width) << quint8(height >= 256 ? 0 : height) << quint8(0)
        << quint8(0) << field1 << field2 << dibSize << quint32(6 + 16);

    out << quint32(40) << qint32(width) << qint32(height * 2) << quint16(1) << quint16(32)
        << quint32(0) << quint32(0) << qint32(0) << qint32(0) << quint32(0) << quint32(0);
    for (int y = height - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x)
            out << quint8(qBlue(row[x])) << quint8(qGreen(row[x])) << quint8(qRed(row[x]))
                << quint8(qAlpha(row[x]));
    }
    for (int y = height - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QByteArray mask(maskStride, '\0');
        for (int x = 0; x < width; ++x) {
            if (qAlpha(row[x]) == 0)
                mask[x / 8] = char(mask[x / 8] | (0x80 >> (x % 8)));
        }
        out.writeRawData(mask.constData(), int(mask.size()));
    }
    return out.status() == QDataStream::Ok && file.flush();
}

} // namespace

bool WriteIconFile(const QString& path, const QImage& picture)
{
    return Write(path, picture, 1, 1, 32);
}

bool WriteCursorFile(const QString& path, const QImage& picture, QPoint hotSpot)
{
    return Write(path, picture, 2, quint16(hotSpot.x()), quint16(hotSpot.y()));
}

} // namespace dravenholt
