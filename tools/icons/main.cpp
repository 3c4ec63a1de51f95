// dravenholt-icons FOLDER: writes the program icon as a freedesktop icon theme holds it, in
// FOLDER/hicolor: a picture drawn at each size desktops ask for (drawn, not scaled down, so the
// small ones stay sharp), and the scalable picture.
#include "platform/qt/Artwork.h"

#include <QDir>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>

int main(int argc, char* argv[])
{
    using namespace dravenholt;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <icon folder>\n", argv[0]);
        return 2;
    }
    const QDir theme(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/hicolor"));

    bool written = true;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        written = theme.mkpath(folder) &&
                  PaintProgramIcon(size).save(
                      theme.filePath(folder + QStringLiteral("/dravenholt.png"))) &&
                  written;
    }

    if (!theme.mkpath(QStringLiteral("scalable/apps")))
        return 1;
    QSvgGenerator svg;
    svg.setFileName(theme.filePath(QStringLiteral("scalable/apps/dravenholt.svg")));
    svg.setSize(QSize(256, 256));
    svg.setViewBox(QRect(0, 0, 256, 256));
    svg.setTitle(QStringLiteral("Dravenholt"));
    svg.setDescription(QStringLiteral("The Dravenholt program icon"));
    QPainter painter;
    if (!painter.begin(&svg))
        return 1;
    DrawProgramIcon(painter);
    written = painter.end() && written;
    return written ? 0 : 1;
}
