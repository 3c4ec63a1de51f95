#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

namespace dravenholt {

class ApplicationTitle;
class Dialogs;
class ErrorReport;
class FileSystem;
class FolderScan;
class ListView;

// What a drag carries, as the list can take it: local paths without a trailing separator (a
// root keeps it), and the names that are not valid text, shown as ShownName writes them. Both
// empty when the drag is not a list of local files, which the list refuses.
struct DroppedItems {
    QStringList paths;
    QStringList unnamable;

    bool Acceptable() const { return !paths.isEmpty() || !unnamable.isEmpty(); }
};

struct DropFilesServices {
    ListView& list;
    FolderScan& scan;
    const FileSystem& fileSystem;
    Dialogs& dialogs;
    ErrorReport& report;
    const ApplicationTitle& title;
};

// Files and folders dropped onto the list: files as dropped, folders as every file of their
// tree.
class DropFiles final {
public:
    explicit DropFiles(DropFilesServices services);

    // The drag's addresses read as paths. One address that is not a local file refuses the
    // whole drag.
    static DroppedItems Read(const QList<QUrl>& urls, const FileSystem& fileSystem);
    // Adds what was dropped, then names in one box what could not be added for its name.
    void AddDropped(const DroppedItems& items);

private:
    bool FolderTest(const QString& item) const;

    DropFilesServices m_services;
};

} // namespace dravenholt
