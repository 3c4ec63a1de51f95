#include "CursorFile.h"

#include <QFile>
#include <QImageReader>
#include <QPixmap>
#include <QtEndian>

namespace dravenholt {

namespace {

struct HotSpot {
    int x = -1;
    int y = -1;
};

// A .cur file is an icon directory of type 2 whose entries carry the hot spot where an icon
// keeps its planes and bit count.
HotSpot ReadHotSpot(const QByteArray& bytes, int imageIndex)
{
    constexpr int DirectorySize = 6;
    constexpr int EntrySize = 16;
    if (bytes.size() < DirectorySize)
        return {};
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    if (qFromLittleEndian<quint16>(data) != 0 || qFromLittleEndian<quint16>(data + 2) != 2)
        return {};
    const int count = qFromLittleEndian<quint16>(data + 4);
    const qsizetype entry = DirectorySize + qsizetype(imageIndex) * EntrySize;
    if (imageIndex >= count || bytes.size() < entry + EntrySize)
        return {};
    return {qFromLittleEndian<quint16>(data + entry + 4),
            qFromLittleEndian<quint16>(data + entry + 6)};
}

} // namespace

std::optional<QCursor> LoadCursorFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();

    // Prefer the 32-pixel picture of a file that holds several sizes.
    QImage best;
    int bestIndex = 0;
    QImageReader reader(path);
    for (int index = 0;; ++index) {
        const QImage image = reader.read();
        if (image.isNull())
            break;
        const auto distance = [](const QImage& candidate) { return qAbs(candidate.width() - 32); };
        if (best.isNull() || distance(image) < distance(best)) {
            best = image;
            bestIndex = index;
        }
        if (!reader.jumpToNextImage())
            break;
    }
    if (best.isNull())
        return std::nullopt;

    const HotSpot hot = ReadHotSpot(bytes, bestIndex);
    return QCursor(QPixmap::fromImage(best), hot.x, hot.y);
}

} // namespace dravenholt
