#pragma once

#include <QStringList>

namespace dravenholt {

class AddFolder;
class FileSystem;
class ListView;

// Files and folders dropped onto the list: files as dropped, folders as every file of their
// tree.
class DropFiles final {
public:
    DropFiles(ListView& list, AddFolder& folders, const FileSystem& fileSystem);

    // Whether a drag may be dropped here: only a list of files.
    static bool AcceptsDrag(bool offersFileList) { return offersFileList; }
    void AddDropped(const QStringList& items);

private:
    bool FolderTest(const QString& item) const;

    ListView& m_list;
    AddFolder& m_folders;
    const FileSystem& m_fileSystem;
};

} // namespace dravenholt
