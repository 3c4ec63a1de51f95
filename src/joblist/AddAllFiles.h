#pragma once

#include <QString>

namespace dravenholt {

class AddFolder;
class ApplicationTitle;
class Dialogs;
class ErrorReport;
class EventPump;
class FileSystem;
class ListView;
class Settings;
class WindowCursor;

struct AddAllFilesServices {
    ListView& list;
    Settings& settings;
    Dialogs& dialogs;
    WindowCursor& cursor;
    AddFolder& folders;
    const FileSystem& fileSystem;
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

// Appends the files of every folder of a scanned list that match the pattern, leaving out
// names that start with "~" and files that are exactly hidden and archive (value 34).
void AppendFolderFiles(const QStringList& folders, const QString& pattern, AddFolder& scan,
                       const FileSystem& fileSystem, ListView& list);

} // namespace dravenholt
