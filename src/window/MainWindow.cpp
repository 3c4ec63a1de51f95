#include "MainWindow.h"

#include "joblist/AddAllFiles.h"
#include "joblist/AddFiles.h"
#include "joblist/AddFolder.h"
#include "joblist/DropFiles.h"
#include "joblist/JobList.h"
#include "joblist/Reordering.h"
#include "platform/EventPump.h"
#include "platform/TextNames.h"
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
#include "shell/IsInstalled.h"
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
    m_list = std::make_unique<QtListView>(m_listView1);
    m_cursor = std::make_unique<QtWindowCursor>(this);
    m_printerList = std::make_unique<QtComboBox>(m_combo1);
    m_progress = std::make_unique<QtProgressBar>(m_progressBar1);
    m_printRun = std::make_unique<PrintRun>(
        PrintRunServices{*m_list, *m_progress, *m_printerList, *m_cursor, m_services.printers,
                         m_services.journal, m_services.automation, m_report, m_services.dialogs,
                         m_title, m_services.events, m_services.sleeper});

    m_reordering = std::make_unique<Reordering>(
        ReorderingServices{*m_list, *m_cursor, m_services.fileSystem, m_services.pointer, m_report,
                           m_services.programFolder});

    m_addFolder = std::make_unique<AddFolder>(m_services.fileSystem, m_services.dialogs,
                                              m_services.events, m_report);
    m_addFiles = std::make_unique<AddFiles>(*m_list, m_services.dialogs, m_report, m_title);
    m_addAllFiles = std::make_unique<AddAllFiles>(
        AddAllFilesServices{*m_list, m_settings, m_services.dialogs, *m_cursor, *m_addFolder,
                            m_services.fileSystem, m_report, m_title, m_services.events});
    m_dropFiles = std::make_unique<DropFiles>(*m_list, *m_addFolder, m_services.fileSystem);
    m_samples = std::make_unique<Samples>(
        SampleServices{m_services.fileSystem, m_settings, m_services.dialogs, m_services.desktop,
                       m_services.events, m_title, m_services.programFolder});
    m_skin = std::make_unique<QtSkinFramework>(this);
    connect(m_pushButton7, &QPushButton::clicked, this, &MainWindow::PushButton7_Click);

    connect(m_pushButton1, &QPushButton::clicked, this,
            [this] { m_addFiles->PushButton1_Click(); });
    connect(m_pushButton4, &QPushButton::clicked, this,
            [this] { m_addAllFiles->PushButton4_Click(); });
    connect(m_pushButton3, &QPushButton::clicked, this,
            [this] { m_reordering->PushButton3_Click(); });
    connect(m_pushButton5, &QPushButton::clicked, this,
            [this] { m_reordering->PushButton5_Click(); });
    connect(m_pushButton6, &QPushButton::clicked, this,
            [this] { m_reordering->PushButton6_Click(); });
    connect(m_listView1, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem* item) {
        Untrapped("ListView1_ItemClick", [&] {
            m_reordering->ListView1_ItemClick(m_listView1->indexOfTopLevelItem(item) + 1);
        });
    });
    m_listView1->installEventFilter(this);
    connect(m_combo1, &QComboBox::currentIndexChanged, this, &MainWindow::Combo1_Click);
    connect(m_pushButton2, &QPushButton::clicked, this, &MainWindow::PushButton2_Click);
    CenterOnScreen();
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildControls()
{
    m_listView1 = new QTreeWidget(this);
    m_listView1->setObjectName(QStringLiteral("ListView1"));
    m_listView1->setGeometry(TwipsRect(120, 120, 6840, 2535));
    m_listView1->setToolTip(JobListHint());
    m_listView1->viewport()->setMouseTracking(true);
    m_listView1->viewport()->installEventFilter(this);
    m_listView1->setAcceptDrops(true);
    m_listView1->viewport()->setAcceptDrops(true);
    m_listView1->setDragEnabled(false); // the list never hands its own entries to a drag

    m_pushButton3 =
        new PictureButton(ArrowPicture(ArrowDirection::Up), QStringLiteral("Move Up"), this);
    m_pushButton3->setObjectName(QStringLiteral("PushButton3"));
    m_pushButton3->setGeometry(TwipsRect(7080, 120, 840, 1200));
    m_pushButton5 =
        new PictureButton(ArrowPicture(ArrowDirection::Down), QStringLiteral("Move Down"), this);
    m_pushButton5->setObjectName(QStringLiteral("PushButton5"));
    m_pushButton5->setGeometry(TwipsRect(7080, 1440, 840, 1200));

    m_pushButton1 =
        AddButton("PushButton1", QStringLiteral("Add Calc File(s)"), 120, 2760, 3840, 405);
    m_pushButton4 = AddButton("PushButton4", QStringLiteral("Add All Calc Files In Folder"), 4080,
                              2760, 3840, 405);
    m_pushButton6 = AddButton("PushButton6", QStringLiteral("Clear List"), 120, 3270, 3840, 405);
    m_pushButton7 = AddButton("PushButton7", QStringLiteral("Load Sample/Example Files"), 4080,
                              3270, 3840, 405);

    m_frame1 = new QGroupBox(QStringLiteral("Select Printer"), this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setGeometry(TwipsRect(120, 3720, 7800, 800));
    m_frame1->setMouseTracking(true);
    m_frame1->installEventFilter(this);
    m_combo1 = new QComboBox(m_frame1);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    m_combo1->setGeometry(TwipsRect(240, 300, 7320, 345));

    m_pushButton2 =
        AddButton("PushButton2", QStringLiteral("Start Printing"), 120, 4650, 7800, 405);

    m_progressBar1 = new QProgressBar(this);
    m_progressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar1->setGeometry(TwipsRect(120, 5190, 7800, 405));
    m_progressBar1->setRange(0, 100);
    m_progressBar1->setValue(0);
    m_progressBar1->setFormat(QStringLiteral("Progress Bar"));
    m_progressBar1->setTextVisible(true);
    m_progressBar1->setAlignment(Qt::AlignCenter);

    for (QPushButton* button : {m_pushButton3, m_pushButton5}) {
        button->setFont(ArialBold(11.25));
        button->setMouseTracking(true);
        button->setAttribute(Qt::WA_NoMousePropagation);
        button->installEventFilter(this);
    }

    setTabOrder(m_listView1, m_combo1);
    setTabOrder(m_combo1, m_pushButton3);
    setTabOrder(m_pushButton3, m_pushButton5);
    setTabOrder(m_pushButton5, m_pushButton1);
    setTabOrder(m_pushButton1, m_pushButton4);
    setTabOrder(m_pushButton4, m_pushButton2);
    setTabOrder(m_pushButton2, m_pushButton6);
    setTabOrder(m_pushButton6, m_pushButton7);
    m_listView1->setFocus(Qt::OtherFocusReason);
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

void MainWindow::Form_Load()
{
    // A copy of the program killed during a run left the user's default printer switched: put it
    // back first, before the printer list reads it.
    m_printRun->RepairDefaultPrinter();
    Trap trap(m_report, Tags::FormLoad());
    trap.Run(100,
             [&] { ApplySkin(m_services.fileSystem, m_services.programFolder, *this, *m_skin); });
    QString handCursor;
    if (trap.Test(104, [&] {
            handCursor = m_services.programFolder + QStringLiteral("/HAND-M.CUR");
            return PathExists(m_services.fileSystem, handCursor);
        }))
        trap.Run(106, [&] { m_cursor->LoadCustomPicture(handCursor); });
    // The sample list is recorded while none is stored: an empty folder leaves it empty, so it
    // is recorded again at every start.
    const auto noSnapshot = [&] {
        return m_settings.ReadSetting(SettingKeys::Snapshot(), QString()).isEmpty();
    };
    if (trap.Test(108, noSnapshot))
        trap.Run(108, [&] { m_samples->RecordSampleFiles(*m_addFolder); });
    if (trap.Test(124, noSnapshot))
        trap.Run(124, [&] { m_samples->RecordSampleFiles(*m_addFolder); });
    trap.Run(126, [&] { setWindowTitle(ProductName()); });
    trap.Run(126, [&] { setWindowIcon(ProgramIcon()); });
    trap.Run(126, [&] { SetApplicationTitle(); });
    trap.Run(128, [&] { AddJobListColumn(*m_list); });
    trap.Run(130, [&] { SetJobListColumnWidth(*m_list); });
    trap.Run(132, [&] { LoadPrinterList(m_services.printers, *m_printerList, m_settings); });
    // Closed from outside (a termination signal) while a start-up box was open: the office is
    // not started only to be ended.
    if (m_endRequested)
        return;
    trap.Run(134, [&] {
        m_endRequested = !IsInstalled::CheckOfficeInstalled(
            m_services.automation, m_services.dialogs, m_services.desktop, m_title);
    });
}

template <typename Body> void MainWindow::Untrapped(const char* handler, Body&& body)
{
    // The handler has no numbered statements: a failure is reported at line 0.
    Trap trap(m_report,
              QStringLiteral("in Morvath2021/08/31.Form1.%1 ").arg(QLatin1String(handler)));
    trap.Run(0, std::forward<Body>(body));
}

void MainWindow::UseButtonFaceColour()
{
    // The frame is the window's one control of the kinds that take the colour.
    for (QWidget* widget : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_frame1)}) {
        QPalette look = widget->palette();
        look.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
        widget->setPalette(look);
        widget->setAutoFillBackground(true);
    }
}

void MainWindow::PushButton7_Click()
{
    Trap trap(m_report, Tags::PushButton7Click());
    trap.Run(100, [&] { m_samples->LoadSampleFiles(*m_list); });
}

void MainWindow::Combo1_Click()
{
    Untrapped("Combo1_Click", [&] { dravenholt::Combo1_Click(*m_printerList, m_settings); });
}

void MainWindow::PushButton2_Click()
{
    m_printRun->PushButton2_Click();
}

void MainWindow::SetApplicationTitle()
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
    if (watched == m_listView1->viewport())
        return ListViewportEvent(event) || QWidget::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (watched == m_listView1 &&
        (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop)) {
        // Over the column header and the scroll bars, which are part of the list too: they take
        // no drops themselves, so the list gets them, and takes them as over its rows.
        return ListViewportDragEvent(event);
    }
    if (watched == m_listView1 && event->type() == QEvent::KeyPress) {
        // The Delete key, whatever the modifiers; the list still sees every key.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
            Untrapped("ListView1_KeyDown",
                      [&] { m_reordering->ListView1_KeyDown(Reordering::DeleteKey); });
    } else if (event->type() == QEvent::MouseMove) {
        if (qobject_cast<QPushButton*>(watched))
            ButtonHover(*m_cursor);
        else if (watched == m_frame1)
            BackgroundHover(*m_cursor);
    }
    return QWidget::eventFilter(watched, event);
}

bool MainWindow::ListViewportDragEvent(QEvent* event)
{
    auto* drag = static_cast<QDropEvent*>(event);
    const QMimeData* dropped = drag->mimeData();
    QStringList paths;
    // Dropped names that are not valid text: a path made of them would name another file.
    QStringList unnamable;
    if (dropped && dropped->hasUrls()) {
        for (const QUrl& url : dropped->urls()) {
            if (!url.isLocalFile()) {
                paths.clear();
                unnamable.clear();
                break;
            }
            const QByteArray bytes =
                QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
            if (!IsTextName(bytes)) {
                unnamable << ShownName(bytes);
                continue;
            }
            QString path = url.toLocalFile();
            if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
                path.chop(1);
            paths << path;
        }
    }
    if (!DropFiles::ListView1_OLEDragOver(!paths.isEmpty() || !unnamable.isEmpty())) {
        drag->ignore();
        return true;
    }
    drag->acceptProposedAction();
    if (event->type() == QEvent::Drop) {
        // Handled once the drop is over, so the program the files came from is not kept
        // waiting while a dropped folder is scanned.
        QMetaObject::invokeMethod(
            this,
            [this, paths, unnamable] {
                m_addFolder->TakeUnnamable(); // what an ended scan left
                Untrapped("ListView1_OLEDragDrop",
                          [&] { m_dropFiles->ListView1_OLEDragDrop(paths); });
                ReportUnnamable(m_services.dialogs, m_title.Text(),
                                unnamable + m_addFolder->TakeUnnamable());
            },
            Qt::QueuedConnection);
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
        Untrapped("ListView1_MouseDown", [&] { m_reordering->ListView1_MouseDown(); });
        return false;
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        const QPointF at = move->position() * 15.0; // the handlers work in twips
        Untrapped("ListView1_MouseMove",
                  [&] { m_reordering->ListView1_MouseMove(float(at.x()), float(at.y())); });
        // While an entry is carried, the view must not select or scroll on its own.
        return move->buttons() != Qt::NoButton;
    }
    case QEvent::MouseButtonRelease:
        Untrapped("ListView1_MouseUp", [&] { m_reordering->ListView1_MouseUp(); });
        return false;
    case QEvent::MouseButtonDblClick:
        Untrapped("ListView1_DblClick", [&] { m_reordering->ListView1_DblClick(); });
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
