#include "DropFiles.h"

#include "FolderScan.h"
#include "UnnamableReport.h"
#include "platform/FileSystem.h"
#include "platform/ListView.h"
#include "platform/TextNames.h"
#include "shell/ApplicationTitle.h"
#include "shell/PathText.h"
#include "shell/Tags.h"
#include "shell/Trap.h"

namespace dravenholt {

DropFiles::DropFiles(DropFilesServices services)
    : m_services(services)
{
}

DroppedItems DropFiles::Read(const QList<QUrl>& urls, const FileSystem& fileSystem)
{
    const QChar separator = fileSystem.Form().separator;
    DroppedItems items;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            return {};
        // A name that is not valid text: a path made of it would name another file.
        const QByteArray bytes =
            QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        if (!IsTextName(bytes)) {
            items.unnamable << ShownName(bytes);
            continue;
        }
        QString path = fileSystem.PathOfUrl(url);
        if (path.endsWith(separator) && !fileSystem.IsRoot(path))
            path.chop(1);
        items.paths << path;
    }
    return items;
}

bool DropFiles::FolderTest(const QString& item) const
{
    // A folder that a listing of its parent shows; the root has no parent to show it, and
    // a hidden folder is not shown by the listing either: each goes into the list as a row of
    // its own.
    if (m_services.fileSystem.IsRoot(item))
        return false;
    const auto attributes = m_services.fileSystem.Attributes(item);
    return attributes && (*attributes & FileAttribute::Directory) &&
           !(*attributes & FileAttribute::Hidden);
}

void DropFiles::AddDropped(const DroppedItems& items)
{
    auto& s = m_services;
    QStringList unnamable = items.unnamable;
    // The handler has no numbered statements: a failure is reported at line 0, and ends the
    // adding.
    Trap trap(s.report, Tags::Handler(QStringLiteral("ListView1_OLEDragDrop")));
    trap.Run(0, [&] {
        for (const QString& item : items.paths) {
            if (!FolderTest(item)) {
                s.list.AppendEntry(item);
                continue;
            }
            const ScanResult folders = s.scan.Folders({AsFolder(item, s.fileSystem.Form())}, true);
            unnamable += folders.unnamable;
            const ScanResult files = s.scan.FilesToAdd(folders.paths, QStringLiteral("*.*"));
            unnamable += files.unnamable;
            for (const QString& path : files.paths)
                s.list.AppendEntry(path);
        }
    });
    ReportUnnamable(s.dialogs, s.title.Text(), unnamable, s.fileSystem.Form());
}

} // namespace dravenholt
