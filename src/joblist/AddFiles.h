#pragma once

#include <QString>
#include <QStringList>

namespace dravenholt {

class ApplicationTitle;
class Dialogs;
class ErrorReport;
class FileSystem;
class ListView;

// "Add Calc File(s)": the files chosen in the open-file chooser go to the end of the list.
class AddFiles final {
public:
    static QString Title()
    {
        return QStringLiteral("Add File(s) - Hold Ctrl to select multiple files");
    }
    static QString Filter()
    {
        return QStringLiteral(
            "Calc Spreadsheets (*.ods;*.ots;*.sxc;*.stc)|*.ods;*.ots;*.sxc;*.stc|All Files "
            "(*.*)|*.*");
    }
    static QString TooManyFilesText()
    {
        return QStringLiteral("You've selected too many files to add.\r\rPlease try adding via the "
                              "\"Add All\" button.");
    }

    AddFiles(ListView& list, Dialogs& dialogs, const FileSystem& fileSystem, ErrorReport& report,
             const ApplicationTitle& title);

    // More files than the chooser's answer holds are refused with TooManyFilesText.
    void AddChosenFiles();

private:
    ListView& m_list;
    Dialogs& m_dialogs;
    const FileSystem& m_fileSystem;
    ErrorReport& m_report;
    const ApplicationTitle& m_title;
};

} // namespace dravenholt
