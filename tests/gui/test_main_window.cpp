/*
 * Opens the real main window on a fixture of fakes for dialogs, settings, printers, office
 * automation and desktop, and checks what start-up leaves behind and how the mouse cursor follows
 * the pointer. A new fixture is made for each test function and data row, but its window stays
 * closed until the test calls Start. Anything start-up is to meet, such as stored settings,
 * printers, refusals or queued answers, must therefore be put into the fakes before that call.
 * Afterwards the tests read the window's controls by name and the calls and messages the fakes
 * recorded.
 */
#include "helpers/FormFixture.h"
#include "platform/ListView.h"
#include "platform/WindowCursor.h"

#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace dravenholt;
using namespace dravenholt::testing;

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
    void failedStartUpStepIsReportedByItsNumber_data();
    void failedStartUpStepIsReportedByItsNumber();
    void officeCheckedLastAndSilentWhenPresent();
    void missingOfficeEndsStartUpWithTheQuestion();

private:
    // Opens the window with the given hand cursor file in its program folder: the one the
    // build ships, none, or the given bytes.
    void Start(const QByteArray& handFile);
    // A null point stands for the middle of the widget. QPoint(0, 0) is null too, so the top left
    // corner cannot be asked for.
    void HoverOver(QWidget* widget, QPoint at = {});

    MainWindow& Form() const { return *m_fixture->form; }

    std::unique_ptr<FormFixture> m_fixture;
};

namespace {
// Markers that Start compares with its argument; they are not written to disk. Other bytes become
// the content of the cursor file.
const QByteArray ShippedFile = QByteArrayLiteral("<shipped>");
const QByteArray NoFile = QByteArrayLiteral("<none>");
} // namespace

void MainWindowTest::init()
{
    m_fixture = std::make_unique<FormFixture>();
}

void MainWindowTest::cleanup()
{
    m_fixture.reset();
}

void MainWindowTest::Start(const QByteArray& handFile)
{
    const QString name = QStringLiteral("HAND-M.CUR");
    if (handFile == ShippedFile) {
        QVERIFY2(m_fixture->ShipFile(name), "the build's HAND-M.CUR is missing");
    } else if (handFile != NoFile) {
        // The file object ends with this branch, which flushes and closes it before the window
        // opens and reads the file.
        QFile file(m_fixture->programFolder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(handFile);
    }
    // Comes last, because start-up looks for the cursor file while the window is opening.
    m_fixture->Open();
}

void MainWindowTest::HoverOver(QWidget* widget, QPoint at)
{
    const QPoint point = at.isNull() ? widget->rect().center() : at;
    if (QGuiApplication::platformName() == QStringLiteral("minimal")) {
        // That platform (the Windows tests') has no pointer for QTest to move: the move the
        // pointer would make is sent to the widget as the window system would.
        QMouseEvent move(QEvent::MouseMove, QPointF(point), QPointF(widget->mapToGlobal(point)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    } else {
        QTest::mouseMove(widget, point);
    }
    // Delivers the events the move has caused, so that the caller can read the cursor straight
    // away.
    QCoreApplication::processEvents();
}

void MainWindowTest::windowIsFixedAndCentred()
{
    Start(NoFile);
    // 8040 / 15 is 536 and 5715 / 15 is 381.
    QCOMPARE(Form().size(), QSize(536, 381)); // 8040 x 5715 twips
    // Equal limits are what keep the user from resizing the window.
    QCOMPARE(Form().minimumSize(), Form().maximumSize());
    const Qt::WindowFlags flags = Form().windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(Form().palette().color(QPalette::Window), QColor(Qt::white));
    // The available area leaves out task bars and panels, so the centre can differ from that of
    // the full screen.
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Centred up to the window frame's few pixels, which are only known once it is shown.
    QVERIFY(qAbs(Form().frameGeometry().center().x() - screenCentre.x()) <= 4);
    QVERIFY(qAbs(Form().frameGeometry().center().y() - screenCentre.y()) <= 4);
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
    // geometry() is relative to the parent widget, here the frame at x = 8, so the combo box
    // stands at x = 24 in the window.
    QTest::newRow("Combo1 in the frame") << QStringLiteral("Combo1") << QRect(16, 20, 488, 23);
    QTest::newRow("PushButton2") << QStringLiteral("PushButton2") << QRect(8, 310, 520, 27);
    QTest::newRow("ProgressBar1") << QStringLiteral("ProgressBar1") << QRect(8, 346, 520, 27);
}

void MainWindowTest::controlGeometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, pixels);
    Start(NoFile);
    // The temporary byte array lives until the end of the full expression, so the pointer stays
    // valid during the Control call.
    QCOMPARE(m_fixture->Control(name.toLatin1().constData())->geometry(), pixels);
}

void MainWindowTest::captionsAndFonts()
{
    Start(NoFile);
    QCOMPARE(Form().windowTitle(), QStringLiteral("Dravenholt"));
    QVERIFY(!Form().windowIcon().isNull());
    // The title as the program's own interface reports it must agree with the one Qt holds.
    QCOMPARE(Form().Title().Text(), QStringLiteral("Dravenholt"));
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
        auto* button = m_fixture->Control<QPushButton>(name);
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->font().family(), QStringLiteral("Arial"));
        // A fractional size, so it is read with pointSizeF; pointSize would give a whole number.
        QCOMPARE(button->font().pointSizeF(), 11.25);
        QVERIFY(button->font().bold());
    }
    // The two move buttons carry a picture besides their caption. A null pixmap would mean that
    // the picture was not loaded.
    for (const char* name : {"PushButton3", "PushButton5"}) {
        auto* button = m_fixture->Control<QPushButton>(name);
        QCOMPARE(button->iconSize(), QSize(32, 32));
        QVERIFY(!button->icon().pixmap(32, 32).isNull());
    }
    QCOMPARE(m_fixture->Control<QGroupBox>("Frame1")->title(), QStringLiteral("Select Printer"));
    auto* bar = m_fixture->Control<QProgressBar>("ProgressBar1");
    QCOMPARE(bar->text(), QStringLiteral("Progress Bar"));
    QCOMPARE(bar->value(), 0);
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 100);
    QCOMPARE(Form().font().family(), QStringLiteral("Arial"));
    QCOMPARE(Form().font().pointSizeF(), 9.0);
    QVERIFY(Form().font().bold());
    // The list uses the window's 9 point font, not the larger one of the buttons.
    QCOMPARE(m_fixture->Control("ListView1")->font(), Form().font());
}

void MainWindowTest::jobListPrepared()
{
    Start(NoFile);
    auto* view = m_fixture->Control<QTreeWidget>("ListView1");
    QCOMPARE(view->columnCount(), 1);
    QCOMPARE(view->headerItem()->text(0), QStringLiteral("Calc File(s)"));
    QCOMPARE(view->header()->sectionSize(0), 433);
    QVERIFY(view->header()->isVisible());
    QCOMPARE(view->toolTip(),
             QStringLiteral("Drag and drop files here. Double-click item to remove it. "
                            "Move | line to right and out of window to reveal full names."));
    QCOMPARE(Form().JobList().EntryCount(), 0);
}

void MainWindowTest::tabOrderAndInitialFocus()
{
    Start(NoFile);
    // focusWidget() gives null while no window of the application is active, so the window must be
    // active before the check.
    Form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Form()));
    QCOMPARE(QApplication::focusWidget(), m_fixture->Control("ListView1"));

    QStringList order;
    // The focus chain is a ring, so the walk ends when it is back at the list. The test at the
    // bottom of the loop is needed because the walk starts on the widget that ends it.
    QWidget* widget = m_fixture->Control("ListView1");
    do {
        // The chain also holds widgets that Tab does not stop at. The bit test accepts policies
        // that include Tab among others, and isVisibleTo drops hidden widgets.
        if (widget->focusPolicy() & Qt::TabFocus && widget->isVisibleTo(&Form()))
            order << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != m_fixture->Control("ListView1"));
    QCOMPARE(order, QStringList({QStringLiteral("ListView1"), QStringLiteral("Combo1"),
                                 QStringLiteral("PushButton3"), QStringLiteral("PushButton5"),
                                 QStringLiteral("PushButton1"), QStringLiteral("PushButton4"),
                                 QStringLiteral("PushButton2"), QStringLiteral("PushButton6"),
                                 QStringLiteral("PushButton7")}));
}

void MainWindowTest::startsWithoutReports()
{
    // With a readable cursor file the hand is loaded and no message appears.
    Start(ShippedFile);
    QVERIFY(m_fixture->dialogs.messages.isEmpty());
    QVERIFY(Form().HasHandCursor());
}

// The default printer chosen by name at a first start is a choice like the user's: its position
// is stored, so the next start shows that printer whatever the default is by then.
void MainWindowTest::firstStartStoresTheDefaultsPosition()
{
    // Without stored values the window has no printer position to go by, which makes this a first
    // start.
    m_fixture->settings.values.clear();
    m_fixture->printers.installed = {QStringLiteral("Alpha"), QStringLiteral("Beta"),
                                     QStringLiteral("Gamma")};
    m_fixture->printers.defaultPrinter = QStringLiteral("Beta");
    Start(NoFile);
    QCOMPARE(m_fixture->Control<QComboBox>("Combo1")->currentText(), QStringLiteral("Beta"));
    // Positions are stored as text and counted from 0: in Alpha, Beta, Gamma, Beta is "1".
    QCOMPARE(
        m_fixture->settings.values.value(QStringLiteral("Combo1"), QStringLiteral("<missing>")),
        QStringLiteral("1"));

    // Only the window goes. The fixture and its settings stay, so the next Start finds the
    // position just stored.
    m_fixture->form.reset();
    m_fixture->printers.defaultPrinter = QStringLiteral("Gamma");
    Start(NoFile);
    // The default is Gamma by now, but the stored position 1 wins.
    QCOMPARE(m_fixture->Control<QComboBox>("Combo1")->currentText(), QStringLiteral("Beta"));
    QCOMPARE(m_fixture->dialogs.messages.size(), 0);
}

void MainWindowTest::handOverButtonsArrowElsewhere()
{
    Start(ShippedFile);
    for (const char* name : {"PushButton1", "PushButton2", "PushButton3", "PushButton4",
                             "PushButton5", "PushButton6", "PushButton7"}) {
        // Each round begins on bare window, as the controls start 8 pixels in. This proves that
        // the arrow returns after the button before.
        HoverOver(&Form(), QPoint(2, 2));
        QCOMPARE(Form().cursor().shape(), Qt::ArrowCursor);
        HoverOver(m_fixture->Control(name));
        // Cursor() is the program's view of the shape and cursor() is what Qt shows; both are
        // checked, since they can differ, as they do without a hand file.
        QCOMPARE(Form().Cursor().Shape(), CursorShape::Custom);
        QCOMPARE(Form().cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(m_fixture->Control(name)->cursor().shape(), Qt::BitmapCursor);
        // The hot spot is the pixel that counts as the pointer's position, so it must be taken
        // over along with the picture.
        QCOMPARE(Form().cursor().hotSpot(), QPoint(11, 1));
    }
    // Bare frame: the combo box begins at x = 16 and ends at y = 42, so (3, 45) lies beside and
    // below it.
    HoverOver(m_fixture->Control("Frame1"), QPoint(3, 45));
    QCOMPARE(Form().Cursor().Shape(), CursorShape::Standard);
    QCOMPARE(Form().cursor().shape(), Qt::ArrowCursor);
}

void MainWindowTest::arrowOverButtonsWithoutHandFile()
{
    Start(NoFile);
    QVERIFY(!Form().HasHandCursor());
    HoverOver(m_fixture->Control("PushButton1"));
    // The shape is still set to Custom over a button; with no picture loaded, Qt is left showing
    // the arrow.
    QCOMPARE(Form().Cursor().Shape(), CursorShape::Custom);
    QCOMPARE(Form().cursor().shape(), Qt::ArrowCursor);
    QVERIFY(m_fixture->dialogs.messages.isEmpty());
}

void MainWindowTest::hourglassStaysWhereverThePointerGoes()
{
    Start(ShippedFile);
    // Set before the moves, which would otherwise switch between hand and arrow. While the
    // hourglass is up, the hover handling must leave the shape alone.
    Form().Cursor().SetShape(CursorShape::Hourglass);
    HoverOver(m_fixture->Control("PushButton4"));
    HoverOver(m_fixture->Control("Frame1"), QPoint(3, 45));
    HoverOver(&Form(), QPoint(2, 2));
    // A tree widget receives its mouse events through its viewport, so the pointer has to move
    // there.
    HoverOver(m_fixture->Control<QTreeWidget>("ListView1")->viewport());
    QCOMPARE(Form().Cursor().Shape(), CursorShape::Hourglass);
    QCOMPARE(Form().cursor().shape(), Qt::WaitCursor);
}

void MainWindowTest::unreadableHandFileIsReportedAndStartUpGoesOn()
{
    // The file exists but holds no cursor. Unlike a missing file, which start-up passes over
    // silently, this is reported.
    Start(QByteArrayLiteral("this is not a cursor"));
    QCOMPARE(m_fixture->dialogs.messages.size(), 1);
    // Takes the part between the first and the second CR LF. The single CRs inside the message do
    // not split it, so the whole text about the step stays together.
    QCOMPARE(m_fixture->dialogs.messages.first().text.section(QStringLiteral("\r\n"), 1, 1),
             QStringLiteral(
                 "in Morvath2021/08/31.Form1.Form_Load at line 106\r\rPlease email screenshot of "
                 "this message to " DRAVENHOLT_SUPPORT_ADDRESS));
    QVERIFY(!Form().HasHandCursor());
    // The steps after the failed one still ran.
    QCOMPARE(Form().windowTitle(), QStringLiteral("Dravenholt"));
    QCOMPARE(m_fixture->Control<QTreeWidget>("ListView1")->header()->sectionSize(0), 433);
}

void MainWindowTest::failedStartUpStepIsReportedByItsNumber_data()
{
    // The first column is a key that the test body turns into a prepared fault; the second lists
    // the step numbers expected in the message boxes, in order.
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("the hand cursor file")
        << QStringLiteral("hand") << QStringList{QStringLiteral("106")};
    QTest::newRow("the skin file") << QStringLiteral("skin") << QStringList{QStringLiteral("100")};
    // The sample list is recorded at 108, and tried once more at 124.
    QTest::newRow("the settings store refuses writes")
        << QStringLiteral("settings")
        << QStringList({QStringLiteral("108"), QStringLiteral("124")});
    QTest::newRow("the print system cannot be reached")
        << QStringLiteral("printers") << QStringList{QStringLiteral("132")};
    // Shares number 132 with the unreachable print system, as both faults show up in the same
    // step.
    QTest::newRow("a stored printer position past the list")
        << QStringLiteral("position") << QStringList{QStringLiteral("132")};
}

// Whatever port fails in a step of the start-up, the step's number is reported and the steps after
// it still run, up to the office check.
void MainWindowTest::failedStartUpStepIsReportedByItsNumber()
{
    QFETCH(QString, failing);
    QFETCH(QStringList, boxes);
    // Rows that are not about the cursor start without the file, which adds no message of its own.
    QByteArray handFile = NoFile;
    if (failing == QStringLiteral("hand")) {
        handFile = QByteArrayLiteral("this is not a cursor");
    } else if (failing == QStringLiteral("skin")) {
        QVERIFY(QDir(m_fixture->programFolder.path()).mkpath(QStringLiteral("x")));
        QFile skin(m_fixture->programFolder.filePath(QStringLiteral("x/o.cjs")));
        QVERIFY(skin.open(QIODevice::WriteOnly));
        // The length is given because the text contains a zero byte, where the constructor would
        // otherwise stop: 14 characters, the zero and one more byte make 16.
        skin.write(QByteArray("no style sheet\0\xff", 16));
    } else if (failing == QStringLiteral("settings")) {
        m_fixture->settings.refuseWrites = true;
    } else if (failing == QStringLiteral("printers")) {
        m_fixture->printers.unreachable = true;
    } else if (failing == QStringLiteral("position")) {
        // Two printers have positions 0 and 1, so the stored 7 points past the list.
        m_fixture->printers.installed = {QStringLiteral("A"), QStringLiteral("B")};
        m_fixture->settings.values.insert(QStringLiteral("Combo1"), QStringLiteral("7"));
    }
    Start(handFile);
    // Compares the complete list, so an extra box or a different order fails as well.
    QCOMPARE(m_fixture->Boxes(), boxes);
    QCOMPARE(Form().windowTitle(), QStringLiteral("Dravenholt"));
    QCOMPARE(m_fixture->Control<QTreeWidget>("ListView1")->header()->sectionSize(0), 433);
    QCOMPARE(m_fixture->automation.calls.size(), 1); // the office check, last
}

void MainWindowTest::officeCheckedLastAndSilentWhenPresent()
{
    Start(NoFile);
    QVERIFY(!Form().EndRequested());
    QCOMPARE(m_fixture->automation.calls.size(), 1);
    // The one automation call asks for the office's service manager; when that succeeds, no
    // message follows.
    QCOMPARE(m_fixture->automation.calls.first().member,
             QStringLiteral("com.sun.star.ServiceManager"));
    QVERIFY(m_fixture->dialogs.messages.isEmpty());
}

void MainWindowTest::missingOfficeEndsStartUpWithTheQuestion()
{
    m_fixture->automation.refuseCreate = true;
    // The question comes up while Start is still running, so the answer has to be queued
    // beforehand.
    m_fixture->dialogs.answers.enqueue(MessageAnswer::No);
    // Starts as true, so the check below also fails if no question appears at all.
    bool windowShownAtQuestion = true;
    m_fixture->dialogs.onMessage = [&](const FakeDialogs::Message&) {
        windowShownAtQuestion = m_fixture->form->isVisible();
    };
    Start(NoFile);
    // The callback refers to a local variable of this test, while the fixture lives on until
    // cleanup, so it is removed here.
    m_fixture->dialogs.onMessage = nullptr;
    QVERIFY(Form().EndRequested());
    // The question is asked before the window is shown.
    QVERIFY(!windowShownAtQuestion);
    QCOMPARE(m_fixture->dialogs.messages.size(), 1);
    QVERIFY(m_fixture->dialogs.messages.first().text.startsWith(
        QStringLiteral("Error 214878392\r\n\r\n")));
    // Answering No must not open a page in the browser.
    QVERIFY(m_fixture->desktop.openedUrls.isEmpty());
    // The steps before the check ran: the check is the last one.
    QCOMPARE(Form().windowTitle(), QStringLiteral("Dravenholt"));
}

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
