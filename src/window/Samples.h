#pragma once

#include <QString>

namespace dravenholt {

class FolderScan;
class ApplicationTitle;
class CodePage;
class Desktop;
class Dialogs;
class EventPump;
class FileSystem;
class ListView;
class Settings;

struct SampleServices {
    const FileSystem& fileSystem;
    const CodePage& codePage;
    Settings& settings;
    Dialogs& dialogs;
    Desktop& desktop;
    EventPump& events;
    const ApplicationTitle& title;
    QString programFolder;
};

// The spreadsheets delivered in the program's Samples folder.
class Samples final {
public:
    static QString OpenFolderQuestion()
    {
        return QStringLiteral(
            "Would you like this software to open the folder where these sample files are stored "
            "(so that you can view them before working with them)?");
    }

    explicit Samples(SampleServices services);

    QString SampleFolder() const;
    // Stores the scrambled list of the files the Samples folder holds now. No trap of its own.
    void RecordSampleFiles(FolderScan& scan);
    // Appends every recorded file that still exists and is not in the list yet, then offers to
    // open the Samples folder. No trap of its own.
    void LoadSampleFiles(ListView& list);

private:
    SampleServices m_services;
};

} // namespace dravenholt
