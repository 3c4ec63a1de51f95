#include "fakes/FakeDesktop.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeEventPump.h"
#include "fakes/FakeJournal.h"
#include "fakes/FakePointerPosition.h"
#include "fakes/FakePrinters.h"
#include "fakes/FakeRunRecords.h"
#include "fakes/FakeSettingsStore.h"
#include "fakes/FakeSleeper.h"
#include "fakes/RecordingAutomation.h"
#include "platform/ListView.h"
#include "platform/WindowCursor.h"
#include "platform/posix/PosixFileSystem.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace dravenholt;

class MainWindowTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void windowIsFixedAndCentred();
    void controlGeometry_data();
    void controlGeometry();
    void captionsAndFonts();
    void jobListPrepared();
    void tabOrderAndInitialFocus();
    void startsWithoutReports();
    void firstStartStoresTheDefaultsPosition();

    void handOverButtonsArrowElsewhere();
    void arrowOverButtonsWithoutHandFile();
    void hourglassStaysWhereverThePointerGoes();
    void unreadableHandFileIsReportedAndStartUpGoesOn();
    void officeCheckedLastAndSilentWhenPresent();
    void missingOfficeEndsStartUpWithTheQuestion();

private:
    void Start(const QByteArray& handFile);
    template <typename T = QWidget> T* Control(const char* name) const
    {
        auto* control = m_form->findChild<T*>(QString::fromLatin1(name));
        if (!control)
            qFatal("no control %s", name);
        return control;
    }
    void HoverOver(QWidget* widget, QPoint at = {});

    std::unique_ptr<QTemporaryDir> m_programFolder;
    FakeSettingsStore m_settings;
    FakeDialogs m_dialogs;
    PosixFileSystem m_fileSystem;
    FakeDesktop m_desktop;
    FakeEventPump m_events;
    RecordingAutomation m_automation;
    FakePrinters m_printers;
    FakeJournal m_journal;
    FakeRunRecords m_records;
    FakeSleeper m_sleeper;
    FakePointerPosition m_pointer;
    std::unique_ptr<MainWindow> m_form;
};

namespace {
QByteArray ShippedHandCursor()
{
    QFile file(qEnvironmentVariable("DRAVENHOLT_PROGRAM_DIR") + QStringLiteral("/HAND-M.CUR"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the build's HAND-M.CUR is missing");
    return file.readAll();
}
const QByteArray NoFile = QByteArrayLiteral("<none>");
} // namespace

void MainWindowTest::init()
{
    m_dialogs.messages.clear();
    m_automation.calls.clear();
    m_automation.refuseCreate = false;
    m_programFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_programFolder->isValid());
}

void MainWindowTest::cleanup()
{
    m_form.reset();
    m_programFolder.reset();
}

void MainWindowTest::Start(const QByteArray& handFile)
{
    if (handFile != NoFile) {
        QFile file(m_programFolder->filePath(QStringLiteral("HAND-M.CUR")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(handFile);
    }
    m_form = std::make_unique<MainWindow>(MainWindowServices{
        m_settings, m_dialogs, m_fileSystem, m_desktop, m_events, m_automation, m_printers,
        m_journal, m_records, m_sleeper, m_pointer, m_programFolder->path()});
    m_form->StartUp();
    if (m_form->EndRequested())
        return;
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void MainWindowTest::HoverOver(QWidget* widget, QPoint at)
{
    QTest::mouseMove(widget, at.isNull() ? widget->rect().center() : at);
    QCoreApplication::processEvents();
}

void MainWindowTest::windowIsFixedAndCentred()
{
    Start(NoFile);
    QCOMPARE(m_form->size(), QSize(536, 381)); // 8040 x 5715 twips
    QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
    const Qt::WindowFlags flags = m_form->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(m_form->palette().color(QPalette::Window), QColor(Qt::white));
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Centred up to the window frame's few pixels, which are only known once it is shown.
    QVERIFY(qAbs(m_form->frameGeometry().center().x() - screenCentre.x()) <= 4);
    QVERIFY(qAbs(m_form->frameGeometry().center().y() - screenCentre.y()) <= 4);
}

void MainWindowTest::controlGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("pixels");
    // Twips from the window's design, divided by 15.
    QTest::newRow("ListView1") << QStringLiteral("ListView1") << QRect(8, 8, 456, 169);
    QTest::newRow("PushButton3") << QStringLiteral("PushButton3") << QRect(472, 8, 56, 80);
    QTest::newRow("PushButton5") << QStringLiteral("PushButton5") << QRect(472, 96, 56, 80);
    QTest::newRow("PushButton1") << QStringLiteral("PushButton1") << QRect(8, 184, 256, 27);
    QTest::newRow("PushButton4") << QStringLiteral("PushButton4") << QRect(272, 184, 256, 27);
    QTest::newRow("PushButton6") << QStringLiteral("PushButton6") << QRect(8, 218, 256, 27);
    QTest::newRow("PushButton7") << QStringLiteral("PushButton7") << QRect(272, 218, 256, 27);
    QTest::newRow("Frame1") << QStringLiteral("Frame1") << QRect(8, 248, 520, 53);
    QTest::newRow("Combo1 in the frame") << QStringLiteral("Combo1") << QRect(16, 20, 488, 23);
    QTest::newRow("PushButton2") << QStringLiteral("PushButton2") << QRect(8, 310, 520, 27);
    QTest::newRow("ProgressBar1") << QStringLiteral("ProgressBar1") << QRect(8, 346, 520, 27);
}

void MainWindowTest::controlGeometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, pixels);
    Start(NoFile);
    QCOMPARE(Control(name.toLatin1().constData())->geometry(), pixels);
}

void MainWindowTest::captionsAndFonts()
{
    Start(NoFile);
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Dravenholt"));
    QVERIFY(!m_form->windowIcon().isNull());
    QCOMPARE(m_form->Title().Text(), QStringLiteral("Dravenholt"));
    // No display name of the program's, which the window system would add to every box title.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());

    const QList<QPair<const char*, QString>> buttons = {
        {"PushButton1", QStringLiteral("Add Calc File(s)")},
        {"PushButton2", QStringLiteral("Start Printing")},
        {"PushButton3", QStringLiteral("Move Up")},
        {"PushButton4", QStringLiteral("Add All Calc Files In Folder")},
        {"PushButton5", QStringLiteral("Move Down")},
        {"PushButton6", QStringLiteral("Clear List")},
        {"PushButton7", QStringLiteral("Load Sample/Example Files")}};
    for (const auto& [name, caption] : buttons) {
        auto* button = Control<QPushButton>(name);
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->font().family(), QStringLiteral("Arial"));
        QCOMPARE(button->font().pointSizeF(), 11.25);
        QVERIFY(button->font().bold());
    }
    for (const char* name : {"PushButton3", "PushButton5"}) {
        auto* button = Control<QPushButton>(name);
        QCOMPARE(button->iconSize(), QSize(32, 32));
        QVERIFY(!button->icon().pixmap(32, 32).isNull());
    }
    QCOMPARE(Control<QGroupBox>("Frame1")->title(), QStringLiteral("Select Printer"));
    auto* bar = Control<QProgressBar>("ProgressBar1");
    QCOMPARE(bar->text(), QStringLiteral("Progress Bar"));
    QCOMPARE(bar->value(), 0);
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 100);
    QCOMPARE(m_form->font().family(), QStringLiteral("Arial"));
    QCOMPARE(m_form->font().pointSizeF(), 9.0);
    QVERIFY(m_form->font().bold());
    QCOMPARE(Control("ListView1")->font(), m_form->font());
}

void MainWindowTest::jobListPrepared()
{
    Start(NoFile);
    auto* view = Control<QTreeWidget>("ListView1");
    QCOMPARE(view->columnCount(), 1);
    QCOMPARE(view->headerItem()->text(0), QStringLiteral("Calc File(s)"));
    QCOMPARE(view->header()->sectionSize(0), 433);
    QVERIFY(view->header()->isVisible());
    QCOMPARE(view->toolTip(),
             QStringLiteral("Drag and drop files here. Double-click item to remove it. "
                            "Move | line to right and out of window to reveal full names."));
    QCOMPARE(m_form->JobList().EntryCount(), 0);
}

void MainWindowTest::tabOrderAndInitialFocus()
{
    Start(NoFile);
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QCOMPARE(QApplication::focusWidget(), Control("ListView1"));

    QStringList order;
    QWidget* widget = Control("ListView1");
    do {
        if (widget->focusPolicy() & Qt::TabFocus && widget->isVisibleTo(m_form.get()))
            order << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != Control("ListView1"));
    QCOMPARE(order, QStringList({QStringLiteral("ListView1"), QStringLiteral("Combo1"),
                                 QStringLiteral("PushButton3"), QStringLiteral("PushButton5"),
                                 QStringLiteral("PushButton1"), QStringLiteral("PushButton4"),
                                 QStringLiteral("PushButton2"), QStringLiteral("PushButton6"),
                                 QStringLiteral("PushButton7")}));
}

void MainWindowTest::startsWithoutReports()
{
    Start(ShippedHandCursor());
    QVERIFY(m_dialogs.messages.isEmpty());
    QVERIFY(m_form->HasHandCursor());
}

// The default printer chosen by name at a first start is a choice like the user's: its position
// is stored, so the next start shows that printer whatever the default is by then.
void MainWindowTest::firstStartStoresTheDefaultsPosition()
{
    m_settings.values.clear();
    m_printers.installed = {QStringLiteral("Alpha"), QStringLiteral("Beta"),
                            QStringLiteral("Gamma")};
    m_printers.defaultPrinter = QStringLiteral("Beta");
    Start(NoFile);
    QCOMPARE(Control<QComboBox>("Combo1")->currentText(), QStringLiteral("Beta"));
    QCOMPARE(m_settings.values.value(QStringLiteral("Combo1"), QStringLiteral("<missing>")),
             QStringLiteral("1"));

    m_form.reset();
    m_printers.defaultPrinter = QStringLiteral("Gamma");
    Start(NoFile);
    QCOMPARE(Control<QComboBox>("Combo1")->currentText(), QStringLiteral("Beta"));
    QCOMPARE(m_dialogs.messages.size(), 0);
}

void MainWindowTest::handOverButtonsArrowElsewhere()
{
    Start(ShippedHandCursor());
    for (const char* name : {"PushButton1", "PushButton2", "PushButton3", "PushButton4",
                             "PushButton5", "PushButton6", "PushButton7"}) {
        HoverOver(m_form.get(), QPoint(2, 2));
        QCOMPARE(m_form->cursor().shape(), Qt::ArrowCursor);
        HoverOver(Control(name));
        QCOMPARE(m_form->Cursor().Shape(), CursorShape::Custom);
        QCOMPARE(m_form->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(Control(name)->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(m_form->cursor().hotSpot(), QPoint(11, 1));
    }
    HoverOver(Control("Frame1"), QPoint(3, 45));
    QCOMPARE(m_form->Cursor().Shape(), CursorShape::Standard);
    QCOMPARE(m_form->cursor().shape(), Qt::ArrowCursor);
}

void MainWindowTest::arrowOverButtonsWithoutHandFile()
{
    Start(NoFile);
    QVERIFY(!m_form->HasHandCursor());
    HoverOver(Control("PushButton1"));
    QCOMPARE(m_form->Cursor().Shape(), CursorShape::Custom);
    QCOMPARE(m_form->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(m_dialogs.messages.isEmpty());
}

void MainWindowTest::hourglassStaysWhereverThePointerGoes()
{
    Start(ShippedHandCursor());
    m_form->Cursor().SetShape(CursorShape::Hourglass);
    HoverOver(Control("PushButton4"));
    HoverOver(Control("Frame1"), QPoint(3, 45));
    HoverOver(m_form.get(), QPoint(2, 2));
    HoverOver(Control<QTreeWidget>("ListView1")->viewport());
    QCOMPARE(m_form->Cursor().Shape(), CursorShape::Hourglass);
    QCOMPARE(m_form->cursor().shape(), Qt::WaitCursor);
}

void MainWindowTest::unreadableHandFileIsReportedAndStartUpGoesOn()
{
    Start(QByteArrayLiteral("this is not a cursor"));
    QCOMPARE(m_dialogs.messages.size(), 1);
    QCOMPARE(m_dialogs.messages.first().text.section(QStringLiteral("\r\n"), 1, 1),
             QStringLiteral(
                 "in Morvath2021/08/31.Form1.Form_Load at line 106\r\rPlease email screenshot of "
                 "this message to support@kestrivel.example"));
    QVERIFY(!m_form->HasHandCursor());
    // The steps after the failed one still ran.
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Dravenholt"));
    QCOMPARE(Control<QTreeWidget>("ListView1")->header()->sectionSize(0), 433);
}

void MainWindowTest::officeCheckedLastAndSilentWhenPresent()
{
    Start(NoFile);
    QVERIFY(!m_form->EndRequested());
    QCOMPARE(m_automation.calls.size(), 1);
    QCOMPARE(m_automation.calls.first().member, QStringLiteral("com.sun.star.ServiceManager"));
    QVERIFY(m_dialogs.messages.isEmpty());
}

void MainWindowTest::missingOfficeEndsStartUpWithTheQuestion()
{
    m_automation.refuseCreate = true;
    m_dialogs.answers.enqueue(MessageAnswer::No);
    bool windowShownAtQuestion = true;
    m_dialogs.onMessage = [&](const FakeDialogs::Message&) {
        windowShownAtQuestion = m_form->isVisible();
    };
    Start(NoFile);
    m_dialogs.onMessage = nullptr;
    QVERIFY(m_form->EndRequested());
    QVERIFY(!windowShownAtQuestion);
    QCOMPARE(m_dialogs.messages.size(), 1);
    QVERIFY(m_dialogs.messages.first().text.startsWith(QStringLiteral("Error 214878392\r\n\r\n")));
    QVERIFY(m_desktop.openedUrls.isEmpty());
    // The steps before the check ran: the check is the last one.
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Dravenholt"));
}

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
