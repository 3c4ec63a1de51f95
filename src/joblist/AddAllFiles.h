#pragma once

#include <QString>

namespace dravenholt {

class ApplicationTitle;
class Dialogs;
class ErrorReport;
class EventPump;
class FileSystem;
class FolderScan;
class ListView;
class Settings;
class WindowCursor;

struct AddAllFilesServices {
    ListView& list;
    Settings& settings;
    Dialogs& dialogs;
    const FileSystem& fileSystem;
    WindowCursor& cursor;
    FolderScan& scan;
    ErrorReport& report;
    const ApplicationTitle& title;
    EventPump& events;
};

// "Add All Calc Files In Folder": every file of one extension in a folder tree, the chosen
// folder's own files first, then level by level.
class AddAllFiles final {
public:
    static QString Prompt()
    {
        return QStringLiteral(
            "Enter file extension to load:\r\r(* for all files, txt for all txt files, doc for all "
            "doc files, etc.)");
    }
    static QString FolderTitle() { return QStringLiteral("Please select folder:"); }

    explicit AddAllFiles(AddAllFilesServices services);

    void AddFolderTree();
    const QString& LastFolder() const { return m_lastFolder; }

private:
    AddAllFilesServices m_services;
    QString m_lastFolder;
};

} // namespace dravenholt
