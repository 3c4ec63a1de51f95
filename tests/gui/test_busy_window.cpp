#include "helpers/WindowSystem.h"
#include "platform/Failure.h"
#include "platform/automation/OfficeThread.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtEventPump.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>

using namespace dravenholt;
using namespace dravenholt::testing;

namespace {

// A window whose close ends the program, as the main window's does, with a line to type into
// and a button, each noting what reaches it.
class ClosingWindow final : public QWidget {
public:
    explicit ClosingWindow(EventPump& events)
        : m_events(events)
    {
        auto* layout = new QVBoxLayout(this);
        line = new QLineEdit(this);
        button = new QPushButton(QStringLiteral("Press"), this);
        layout->addWidget(line);
        layout->addWidget(button);
        connect(line, &QLineEdit::textEdited, this,
                [this](const QString& text) { arrived << text.right(1); });
        connect(button, &QPushButton::clicked, this,
                [this] { arrived << QStringLiteral("click"); });
        resize(300, 120);
    }

    QLineEdit* line = nullptr;
    QPushButton* button = nullptr;
    QStringList arrived;
    bool closed = false;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        closed = true;
        m_events.RequestEnd();
        event->accept();
    }

private:
    EventPump& m_events;
};

// Where the middle of the widget is on the screen, as xdotool takes it.
QStringList Point(const QWidget& widget)
{
    const QPoint at = widget.mapToGlobal(widget.rect().center());
    return {QString::number(at.x()), QString::number(at.y())};
}

} // namespace

// The window while the program waits for a call it takes no input during (a call into the
// office), on a real X server without a window manager: the close box as a window manager sends
// it gets through at once, while the user's typing and clicks wait for the call and then arrive
// in order, as the user's own.
class BusyWindowTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void closeBoxEndsAStuckCall();
    void inputWaitsForTheCallThenArrivesInOrder();
    void closeBoxBeforeABoxEndsWithoutTheBox();
};

void BusyWindowTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

// A call stuck for good (an office hanging on a dead network mount) and the close box: the
// wait ends within moments, with the office ended, not at the deadline.
void BusyWindowTest::closeBoxEndsAStuckCall()
{
    QtEventPump events;
    ClosingWindow window(events);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    std::atomic<bool> officeEnded{false};
    constexpr int deadlineMs = 20000;
    OfficeThread thread(
        deadlineMs, [&] { officeEnded = true; }, [&] { return events.ProgramEnding(); }, &events);
    QElapsedTimer sinceClose;
    QString sent = QStringLiteral("(not sent)");
    QTimer::singleShot(500, &window, [&] {
        sent = SendCloseBox(quint32(window.winId()));
        sinceClose.start();
    });
    QString outcome;
    try {
        thread.Run([&] {
            while (!officeEnded)
                QThread::msleep(10);
            return Variant();
        });
        outcome = QStringLiteral("the call came back");
    } catch (const Failure& failure) {
        outcome = failure.description();
    }
    QVERIFY2(sent.isEmpty(), qPrintable(sent));
    QVERIFY2(window.closed, qPrintable(QStringLiteral("the window did not take its close; the "
                                                      "wait ended with: %1 after %2 ms")
                                           .arg(outcome)
                                           .arg(sinceClose.elapsed())));
    QCOMPARE(outcome, QStringLiteral("the program is ending"));
    QVERIFY(officeEnded);
    QVERIFY2(sinceClose.elapsed() < 3000, qPrintable(QString::number(sinceClose.elapsed())));
}

// What the user types and clicks during a call reaches the window only when the window next
// takes input, in the order given, and as the user's own: the click gives the button the focus.
void BusyWindowTest::inputWaitsForTheCallThenArrivesInOrder()
{
    QtEventPump events;
    ClosingWindow window(events);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Keys go to the window under the pointer: there is no window manager to give focus.
    Xdo(QStringList{QStringLiteral("mousemove")} + Point(*window.line));
    window.activateWindow();
    window.line->setFocus();
    QTRY_VERIFY(window.line->hasFocus());

    OfficeThread thread(
        20000, [] {}, [] { return false; }, &events);
    const QString buttonAt = Point(*window.button).join(u' ');
    QStringList duringCall;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &window, [&] { duringCall = window.arrived; });
    watch.start(50);
    thread.Run([&] {
        QProcess::execute(QStringLiteral("sh"),
                          {QStringLiteral("-c"), QStringLiteral("xdotool type --delay 60 abc && "
                                                                "xdotool mousemove %1 click 1")
                                                     .arg(buttonAt)});
        QThread::msleep(500); // delivered to the program meanwhile
        return Variant();
    });
    watch.stop();
    QVERIFY2(duringCall.isEmpty(),
             qPrintable(QStringLiteral("arrived during the call: ") + duringCall.join(u' ')));
    QVERIFY2(window.arrived.isEmpty(),
             qPrintable(QStringLiteral("arrived before the window took input: ") +
                        window.arrived.join(u' ')));

    events.ProcessPendingEvents();
    const QStringList expected{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                               QStringLiteral("click")};
    QVERIFY2(window.arrived == expected,
             qPrintable(QStringLiteral("arrived: ") + window.arrived.join(u' ')));
    QCOMPARE(window.line->text(), QStringLiteral("abc"));
    QVERIFY(window.button->hasFocus());
}

// The close box clicked while the program was busy without serving the window (the fixed wait
// after a print request), just before it would show a box: the close is not refused by the box,
// which never shows.
void BusyWindowTest::closeBoxBeforeABoxEndsWithoutTheBox()
{
    QtEventPump events;
    ClosingWindow window(events);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QtDialogs dialogs(&events);

    QStringList shown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &window, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown << box->text();
            box->reject();
        }
    });
    watch.start(50);
    const QString sent = SendCloseBox(quint32(window.winId()));
    QVERIFY2(sent.isEmpty(), qPrintable(sent));
    QThread::msleep(300);
    const MessageAnswer answer = dialogs.ShowMessage(QStringLiteral("Done."), QStringLiteral("T"),
                                                     MessageButtons::Ok, MessageIcon::None);
    watch.stop();
    QVERIFY2(shown.isEmpty(), qPrintable(QStringLiteral("shown: ") + shown.join(u'|')));
    QVERIFY(answer == MessageAnswer::Ok);
    QVERIFY(window.closed);
    QVERIFY(events.ProgramEnding());
}

QTEST_MAIN(BusyWindowTest)
#include "test_busy_window.moc"
