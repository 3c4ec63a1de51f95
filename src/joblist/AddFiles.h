#pragma once

#include <QString>
#include <QStringList>

namespace dravenholt {

class ApplicationTitle;
class Dialogs;
class ErrorReport;
class ListView;

// "Add Calc File(s)": the files chosen in the open-file chooser go to the end of the list.
class AddFiles final {
public:
    // The most characters the chooser's answer may take (see AnswerLength); more files than
    // fit are refused with TooManyFilesText.
    static constexpr int BufferCapacity = 30000;
    static constexpr quint32 Flags =
        0x00280201; // read-only box, multiple choice, explorer style, long names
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

    AddFiles(ListView& list, Dialogs& dialogs, ErrorReport& report, const ApplicationTitle& title);

    void AddChosenFiles();
    // The length of the chooser's answer in the form the limit counts: one file as its path;
    // several as the folder they share, then each file's path below it, each after a NUL.
    static qsizetype AnswerLength(const QStringList& files);

private:
    ListView& m_list;
    Dialogs& m_dialogs;
    ErrorReport& m_report;
    const ApplicationTitle& m_title;
};

} // namespace dravenholt
