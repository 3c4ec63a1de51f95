// Writes the files the program keeps beside its executable: the default hand and drag cursors
// and the program icon for the desktop.
#include "IconFile.h"
#include "platform/qt/Artwork.h"

#include <QDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    using namespace dravenholt;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <program folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral(".")))
        return 1;
    bool written = WriteCursorFile(folder.filePath(QStringLiteral("HAND-M.CUR")), PaintHandCursor(),
                                   HandCursorHotSpot);
    written =
        WriteIconFile(folder.filePath(QStringLiteral("drag.ico")), PaintDragCursor()) && written;
    written =
        PaintProgramIcon(256).save(folder.filePath(QStringLiteral("dravenholt.png"))) && written;
    return written ? 0 : 1;
}
