#pragma once

#include "platform/SkinFramework.h"
#include "shell/ApplicationTitle.h"
#include "shell/ErrorReport.h"
#include "shell/Settings.h"

#include <QString>
#include <QWidget>

#include <memory>

class QComboBox;
class QGroupBox;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace dravenholt {

class Automation;
class CodePage;
class Desktop;
class DefaultPrinterJournal;
class Dialogs;
class EventPump;
class FileSystem;
class ListView;
class AddAllFiles;
class AddFiles;
class DropFiles;
class FolderScan;
class QtSkinFramework;
class Samples;
class PointerPosition;
class PrintRun;
class RunRecords;
class Reordering;
class Printers;
class QtComboBox;
class QtListView;
class QtProgressBar;
class Sleeper;
class QtWindowCursor;
class SettingsStore;
class WindowCursor;

// The outside services the window's commands use; main() hands in the real ones, tests fakes.
struct MainWindowServices {
    SettingsStore& settings;
    Dialogs& dialogs;
    FileSystem& fileSystem;
    const CodePage& codePage; // of the stored sample list
    Desktop& desktop;
    EventPump& events;
    Automation& automation;
    Printers& printers;
    DefaultPrinterJournal& journal;
    RunRecords& records;
    Sleeper& sleeper;
    PointerPosition& pointer;
    QString programFolder; // the executable's folder, no trailing separator
};

// The program's one window: it builds the controls and hands each control's events to its
// command.
class MainWindow final : public QWidget, public WindowLook {
    Q_OBJECT
public:
    explicit MainWindow(MainWindowServices services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up sequence; runs once, before the window is first shown.
    void StartUp();
    void SetApplicationTitle() noexcept;

    void UseButtonFaceColour() noexcept override;
    void AddSamples();
    void RememberChosenPrinter();
    void StartPrinting();

    ListView& JobList();
    WindowCursor& Cursor();
    const ApplicationTitle& Title() const { return m_title; }
    bool HasHandCursor() const;
    // Set when start-up found the office missing, or the window was closed (from outside during
    // start-up): the program ends without showing the window.
    bool EndRequested() const { return m_endRequested; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool ListViewportEvent(QEvent* event);
    bool ListViewportDragEvent(QEvent* event);
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    QPushButton* AddButton(const char* name, const QString& caption, int left, int top, int width,
                           int height);
    void CenterOnScreen();
    // A handler without a trap of its own: a failure is reported, never ends the program.
    template <typename Body> void Untrapped(const char* handler, Body&& body);

    MainWindowServices m_services;
    ApplicationTitle m_title;
    ErrorReport m_report;
    Settings m_settings;

    QTreeWidget* m_listView = nullptr;
    QPushButton* m_addFilesButton = nullptr;
    QPushButton* m_startButton = nullptr;
    QPushButton* m_moveUpButton = nullptr;
    QPushButton* m_addFolderButton = nullptr;
    QPushButton* m_moveDownButton = nullptr;
    QPushButton* m_clearButton = nullptr;
    QPushButton* m_samplesButton = nullptr;
    QGroupBox* m_frame = nullptr;
    QComboBox* m_printerCombo = nullptr;
    QProgressBar* m_progressBar = nullptr;

    std::unique_ptr<QtListView> m_list;
    std::unique_ptr<QtWindowCursor> m_cursor;
    std::unique_ptr<QtComboBox> m_printerList;
    std::unique_ptr<QtProgressBar> m_progress;
    std::unique_ptr<PrintRun> m_printRun;
    std::unique_ptr<Reordering> m_reordering;
    std::unique_ptr<FolderScan> m_folderScan;
    std::unique_ptr<AddFiles> m_addFiles;
    std::unique_ptr<AddAllFiles> m_addAllFiles;
    std::unique_ptr<DropFiles> m_dropFiles;
    std::unique_ptr<Samples> m_samples;
    std::unique_ptr<QtSkinFramework> m_skin;
    bool m_endRequested = false;
};

} // namespace dravenholt
