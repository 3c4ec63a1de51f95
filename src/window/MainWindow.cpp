#include "MainWindow.h"

#include "joblist/AddAllFiles.h"
#include "joblist/AddFiles.h"
#include "joblist/DropFiles.h"
#include "joblist/FolderScan.h"
#include "joblist/JobList.h"
#include "joblist/Reordering.h"
#include "platform/EventPump.h"
#include "platform/qt/Artwork.h"
#include "platform/qt/PictureButton.h"
#include "platform/qt/QtComboBox.h"
#include "platform/qt/QtListView.h"
#include "platform/qt/QtProgressBar.h"
#include "platform/qt/QtSkinFramework.h"
#include "platform/qt/QtWindowCursor.h"
#include "platform/qt/Twips.h"
#include "printing/PrintRun.h"
#include "printing/PrinterList.h"
#include "shell/CursorConventions.h"
#include "shell/OfficeCheck.h"
#include "shell/PathExists.h"
#include "shell/Tags.h"
#include "shell/Trap.h"
#include "window/Appearance.h"
#include "window/Samples.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTreeWidget>
#include <QUrl>

#include <utility>

namespace dravenholt {

namespace {

QRect TwipsRect(int left, int top, int width, int height)
{
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

QFont ArialBold(qreal points)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

} // namespace

MainWindow::MainWindow(MainWindowServices services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint)
    , m_services(std::move(services))
    , m_report(m_services.dialogs, m_title)
    , m_settings(m_services.settings)
{
    setObjectName(QStringLiteral("Form1"));
    setFixedSize(TwipsToPixels(8040), TwipsToPixels(5715));
    setFont(ArialBold(9));
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
    setAutoFillBackground(true);
    setMouseTracking(true);

    BuildControls();
    m_list = std::make_unique<QtListView>(m_listView);
    m_cursor = std::make_unique<QtWindowCursor>(this);
    m_printerList = std::make_unique<QtComboBox>(m_printerCombo);
    m_progress = std::make_unique<QtProgressBar>(m_progressBar);
    m_printRun = std::make_unique<PrintRun>(PrintRunServices{
        *m_list, *m_progress, *m_printerList, *m_cursor, m_services.printers, m_services.fileSystem,
        m_services.journal, m_services.records, m_services.automation, m_report, m_services.dialogs,
        m_title, m_services.events, m_services.sleeper});

    m_reordering = std::make_unique<Reordering>(
        ReorderingServices{*m_list, *m_cursor, m_services.fileSystem, m_services.pointer, m_report,
                           m_services.programFolder});

    m_folderScan = std::make_unique<FolderScan>(m_services.fileSystem, m_services.events, m_report);
    m_addFiles = std::make_unique<AddFiles>(*m_list, m_services.dialogs, m_services.fileSystem,
                                            m_report, m_title);
    m_addAllFiles = std::make_unique<AddAllFiles>(
        AddAllFilesServices{*m_list, m_settings, m_services.dialogs, m_services.fileSystem,
                            *m_cursor, *m_folderScan, m_report, m_title, m_services.events});
    m_dropFiles = std::make_unique<DropFiles>(DropFilesServices{
        *m_list, *m_folderScan, m_services.fileSystem, m_services.dialogs, m_report, m_title});
    m_samples = std::make_unique<Samples>(
        SampleServices{m_services.fileSystem, m_services.codePage, m_settings, m_services.dialogs,
                       m_services.desktop, m_services.events, m_title, m_services.programFolder});
    m_skin = std::make_unique<QtSkinFramework>(this);
    connect(m_samplesButton, &QPushButton::clicked, this, &MainWindow::AddSamples);

    connect(m_addFilesButton, &QPushButton::clicked, this,
            [this] { m_addFiles->AddChosenFiles(); });
    connect(m_addFolderButton, &QPushButton::clicked, this,
            [this] { m_addAllFiles->AddFolderTree(); });
    connect(m_moveUpButton, &QPushButton::clicked, this,
            [this] { m_reordering->MoveSelectedUp(); });
    connect(m_moveDownButton, &QPushButton::clicked, this,
            [this] { m_reordering->MoveSelectedDown(); });
    connect(m_clearButton, &QPushButton::clicked, this, [this] { m_reordering->ClearList(); });
    connect(m_listView, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem* item) {
        Untrapped("ListView1_ItemClick",
                  [&] { m_reordering->EntryClicked(m_listView->indexOfTopLevelItem(item) + 1); });
    });
    m_listView->installEventFilter(this);
    connect(m_printerCombo, &QComboBox::currentIndexChanged, this,
            &MainWindow::RememberChosenPrinter);
    connect(m_startButton, &QPushButton::clicked, this, &MainWindow::StartPrinting);
    CenterOnScreen();
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildControls()
{
    m_listView = new QTreeWidget(this);
    m_listView->setObjectName(QStringLiteral("ListView1"));
    m_listView->setGeometry(TwipsRect(120, 120, 6840, 2535));
    m_listView->setToolTip(JobListHint());
    m_listView->viewport()->setMouseTracking(true);
    m_listView->viewport()->installEventFilter(this);
    m_listView->setAcceptDrops(true);
    m_listView->viewport()->setAcceptDrops(true);
    m_listView->setDragEnabled(false); // the list never hands its own entries to a drag

    m_moveUpButton =
        new PictureButton(ArrowPicture(ArrowDirection::Up), QStringLiteral("Move Up"), this);
    m_moveUpButton->setObjectName(QStringLiteral("PushButton3"));
    m_moveUpButton->setGeometry(TwipsRect(7080, 120, 840, 1200));
    m_moveDownButton =
        new PictureButton(ArrowPicture(ArrowDirection::Down), QStringLiteral("Move Down"), this);
    m_moveDownButton->setObjectName(QStringLiteral("PushButton5"));
    m_moveDownButton->setGeometry(TwipsRect(7080, 1440, 840, 1200));

    m_addFilesButton =
        AddButton("PushButton1", QStringLiteral("Add Calc File(s)"), 120, 2760, 3840, 405);
    m_addFolderButton = AddButton("PushButton4", QStringLiteral("Add All Calc Files In Folder"),
                                  4080, 2760, 3840, 405);
    m_clearButton = AddButton("PushButton6", QStringLiteral("Clear List"), 120, 3270, 3840, 405);
    m_samplesButton = AddButton("PushButton7", QStringLiteral("Load Sample/Example Files"), 4080,
                                3270, 3840, 405);

    m_frame = new QGroupBox(QStringLiteral("Select Printer"), this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    m_frame->setGeometry(TwipsRect(120, 3720, 7800, 800));
    m_frame->setMouseTracking(true);
    m_frame->installEventFilter(this);
    m_printerCombo = new QComboBox(m_frame);
    m_printerCombo->setObjectName(QStringLiteral("Combo1"));
    m_printerCombo->setGeometry(TwipsRect(240, 300, 7320, 345));

    m_startButton =
        AddButton("PushButton2", QStringLiteral("Start Printing"), 120, 4650, 7800, 405);

    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar->setGeometry(TwipsRect(120, 5190, 7800, 405));
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setFormat(QStringLiteral("Progress Bar"));
    m_progressBar->setTextVisible(true);
    m_progressBar->setAlignment(Qt::AlignCenter);

    for (QPushButton* button : {m_moveUpButton, m_moveDownButton}) {
        button->setFont(ArialBold(11.25));
        button->setMouseTracking(true);
        button->setAttribute(Qt::WA_NoMousePropagation);
        button->installEventFilter(this);
    }

    setTabOrder(m_listView, m_printerCombo);
    setTabOrder(m_printerCombo, m_moveUpButton);
    setTabOrder(m_moveUpButton, m_moveDownButton);
    setTabOrder(m_moveDownButton, m_addFilesButton);
    setTabOrder(m_addFilesButton, m_addFolderButton);
    setTabOrder(m_addFolderButton, m_startButton);
    setTabOrder(m_startButton, m_clearButton);
    setTabOrder(m_clearButton, m_samplesButton);
    m_listView->setFocus(Qt::OtherFocusReason);
}

QPushButton* MainWindow::AddButton(const char* name, const QString& caption, int left, int top,
                                   int width, int height)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(TwipsRect(left, top, width, height));
    button->setFont(ArialBold(11.25));
    button->setMouseTracking(true);
    // The hover must not fall through to the window, whose own handler sets the arrow.
    button->setAttribute(Qt::WA_NoMousePropagation);
    button->installEventFilter(this);
    return button;
}

void MainWindow::CenterOnScreen()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void MainWindow::StartUp()
{
    // A copy of the program killed during a run left the user's default printer switched: put it
    // back first, before the printer list reads it.
    m_printRun->RepairDefaultPrinter();
    Trap trap(m_report, Tags::FormLoad());
    trap.Run(100,
             [&] { ApplySkin(m_services.fileSystem, m_services.programFolder, *this, *m_skin); });
    const QString handCursor = m_services.programFolder + QStringLiteral("/HAND-M.CUR");
    if (PathExists(m_services.fileSystem, handCursor))
        trap.Run(106, [&] { m_cursor->LoadCustomPicture(handCursor); });
    // The sample list is recorded while none is stored: an empty folder leaves it empty, so it
    // is recorded again at every start.
    const auto noSnapshot = [&] {
        return m_settings.ReadSetting(SettingKeys::Snapshot(), QString()).isEmpty();
    };
    if (noSnapshot())
        trap.Run(108, [&] { m_samples->RecordSampleFiles(*m_folderScan); });
    if (noSnapshot())
        trap.Run(124, [&] { m_samples->RecordSampleFiles(*m_folderScan); });
    setWindowTitle(ProductName());
    setWindowIcon(ProgramIcon());
    SetApplicationTitle();
    AddJobListColumn(*m_list);
    trap.Run(130, [&] { SetJobListColumnWidth(*m_list); });
    trap.Run(132, [&] { LoadPrinterList(m_services.printers, *m_printerList, m_settings); });
    // Closed from outside (a termination signal) while a start-up box was open: the office is
    // not started only to be ended.
    if (m_endRequested)
        return;
    // Starting the office can take minutes on a loaded machine: the program is busy, and says so
    // wherever the pointer is over one of its windows.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto ready = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    m_endRequested = !OfficeCheck::FindOrOfferDownload(m_services.automation, m_services.dialogs,
                                                       m_services.desktop, m_title);
}

template <typename Body> void MainWindow::Untrapped(const char* handler, Body&& body)
{
    // The handler has no numbered statements: a failure is reported at line 0.
    Trap trap(m_report, Tags::Handler(QLatin1String(handler)));
    trap.Run(0, std::forward<Body>(body));
}

void MainWindow::UseButtonFaceColour() noexcept
{
    // The frame is the window's one control of the kinds that take the colour.
    for (QWidget* widget : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_frame)}) {
        QPalette look = widget->palette();
        look.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
        widget->setPalette(look);
        widget->setAutoFillBackground(true);
    }
}

void MainWindow::AddSamples()
{
    Trap trap(m_report, Tags::LoadSamplesClick());
    trap.Run(100, [&] { m_samples->LoadSampleFiles(*m_list); });
}

void MainWindow::RememberChosenPrinter()
{
    Untrapped("Combo1_Click",
              [&] { dravenholt::RememberChosenPrinter(*m_printerList, m_settings); });
}

void MainWindow::StartPrinting()
{
    m_printRun->StartPrinting();
}

void MainWindow::SetApplicationTitle() noexcept
{
    // Only the program's own title changes: no application display name, which the window
    // system would add to the title of every box.
    m_title.SetText(ApplicationTitle::Shorten(ProductName()));
}

ListView& MainWindow::JobList()
{
    return *m_list;
}

WindowCursor& MainWindow::Cursor()
{
    return *m_cursor;
}

bool MainWindow::HasHandCursor() const
{
    return m_cursor->HasCustomPicture();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_listView->viewport())
        return ListViewportEvent(event) || QWidget::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (watched == m_listView &&
        (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop)) {
        // Over the column header and the scroll bars, which are part of the list too: they take
        // no drops themselves, so the list gets them, and takes them as over its rows.
        return ListViewportDragEvent(event);
    }
    if (watched == m_listView && event->type() == QEvent::KeyPress) {
        // The Delete key, whatever the modifiers; the list still sees every key.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
            Untrapped("ListView1_KeyDown", [&] { m_reordering->DeleteKeyPressed(); });
    } else if (event->type() == QEvent::MouseMove) {
        if (qobject_cast<QPushButton*>(watched))
            ButtonHover(*m_cursor);
        else if (watched == m_frame)
            BackgroundHover(*m_cursor);
    }
    return QWidget::eventFilter(watched, event);
}

bool MainWindow::ListViewportDragEvent(QEvent* event)
{
    auto* drag = static_cast<QDropEvent*>(event);
    const QMimeData* mime = drag->mimeData();
    const DroppedItems dropped = DropFiles::Read(
        mime && mime->hasUrls() ? mime->urls() : QList<QUrl>(), m_services.fileSystem);
    if (!dropped.Acceptable()) {
        drag->ignore();
        return true;
    }
    drag->acceptProposedAction();
    if (event->type() == QEvent::Drop) {
        // Handled once the drop is over, so the program the files came from is not kept
        // waiting while a dropped folder is scanned.
        QMetaObject::invokeMethod(
            this, [this, dropped] { m_dropFiles->AddDropped(dropped); }, Qt::QueuedConnection);
    }
    return true;
}

bool MainWindow::ListViewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return ListViewportDragEvent(event);
    case QEvent::MouseButtonPress:
        Untrapped("ListView1_MouseDown", [&] { m_reordering->PointerPressed(); });
        return false;
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        const QPointF at = move->position() * 15.0; // the handlers work in twips
        Untrapped("ListView1_MouseMove",
                  [&] { m_reordering->PointerMoved(float(at.x()), float(at.y())); });
        // While an entry is carried, the view must not select or scroll on its own.
        return move->buttons() != Qt::NoButton;
    }
    case QEvent::MouseButtonRelease:
        Untrapped("ListView1_MouseUp", [&] { m_reordering->PointerReleased(); });
        return false;
    case QEvent::MouseButtonDblClick:
        Untrapped("ListView1_DblClick", [&] { m_reordering->DoubleClicked(); });
        return false;
    default:
        return false;
    }
}

void MainWindow::mouseMoveEvent(QMouseEvent* event)
{
    BackgroundHover(*m_cursor);
    QWidget::mouseMoveEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing the window ends the program; settings are already stored as they changed. A
    // command that is yielding stops at once.
    m_services.events.RequestEnd();
    m_endRequested = true;
    event->accept();
    QCoreApplication::quit();
}

} // namespace dravenholt
