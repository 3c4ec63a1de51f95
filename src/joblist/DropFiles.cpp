#include "DropFiles.h"

#include "AddAllFiles.h"
#include "AddFolder.h"
#include "platform/FileSystem.h"
#include "platform/ListView.h"

namespace dravenholt {

DropFiles::DropFiles(ListView& list, AddFolder& folders, const FileSystem& fileSystem)
    : m_list(list)
    , m_folders(folders)
    , m_fileSystem(fileSystem)
{
}

bool DropFiles::FolderTest(const QString& item) const
{
    // A folder that a listing of its parent shows; the root has no parent to show it, and
    // a hidden folder is not shown by the listing either: each goes into the list as a row of
    // its own.
    const bool root = !item.isEmpty() && item.count(QLatin1Char('/')) == item.size();
    if (root)
        return false;
    const auto attributes = m_fileSystem.Attributes(item);
    return attributes && (*attributes & FileAttribute::Directory) &&
           !(*attributes & FileAttribute::Hidden);
}

void DropFiles::AddDropped(const QStringList& items)
{
    const qsizetype count = items.size();
    for (qsizetype k = 0; k < count; ++k) {
        const QString& item = items.at(k);
        if (FolderTest(item)) {
            QStringList folders{item + QLatin1Char('/')};
            m_folders.AddSubfolders(folders, true);
            AppendFolderFiles(folders, QStringLiteral("*.*"), m_folders, m_fileSystem, m_list);
        } else {
            m_list.AppendEntry(item);
        }
    }
}

} // namespace dravenholt
