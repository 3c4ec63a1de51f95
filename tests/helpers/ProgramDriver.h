#pragma once

#include "TopWindow.h"
#include "XDisplay.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QProcess;

// A step of the driver, or of a helper made of its steps, that must succeed in a test whose
// driver is m_driver: else the test fails with what the step saw.
#define DRIVE(step) QVERIFY2((step), qPrintable(m_driver.Failure()))

namespace dravenholt::testing {

// Works a program on an X server without a window manager as a user does, through xdotool
// (pointer and keys), and as a window manager does (the close box), and waits for what the
// program does in answer: a window shown or gone, where the keyboard's input goes, a job at a
// printer, a line in a file, the program's end. Never for a fixed time: each wait looks at its
// condition until it holds or its deadline passes.
//
// Each step answers whether it succeeded; when one fails, Failure() says which step, what it
// last saw and what windows were shown, for the test's message:
//     QVERIFY2(driver.Click(main, {400, 231}), qPrintable(driver.Failure()));
class ProgramDriver final {
public:
    ProgramDriver();

    // The failure of the last step that failed.
    QString Failure() const { return m_failure; }
    const XDisplay& Display() const { return m_display; }

    // Every window counts as new again: X hands the window ids of a program that ended to the
    // next one.
    void Forget() { m_known.clear(); }

    // A window newly shown (viewable, and not seen by a wait before) whose title matches the
    // regular expression (as xdotool's --name takes it, whatever the case), of the process pid
    // (0: of any process), other than those of except (a window the program hides and shows
    // again counts as new). It counts as seen from then on.
    bool WaitForWindow(const QString& title, qint64 pid, int timeoutMs, TopWindow& found,
                       const QList<TopWindow>& except = {});
    // A newly shown popup of the process (0: of any): the list of a combo box, a menu.
    bool WaitForPopup(qint64 pid, int timeoutMs, TopWindow& found);
    // Until the window is hidden or destroyed.
    bool WaitUntilGone(const TopWindow& window, int timeoutMs);
    // Until no popup of the process (0: of any) shows, other than those of except. A popup
    // takes a click outside it to close itself: the completer's list of a file chooser's name
    // box outlives the chooser by some milliseconds.
    bool WaitForNoPopup(qint64 pid, int timeoutMs, const QList<TopWindow>& except = {});
    // Moves the window, and waits until it is there.
    bool Move(const TopWindow& window, QPoint to, int timeoutMs = 10000);

    // A click with the first button at that point of the window (from its top left corner),
    // once no popup of its process shows.
    bool Click(const TopWindow& window, QPoint at);
    // The pointer over the window (there is no window manager to give focus: with the focus on
    // no window, keys go to the window under the pointer), and until the keyboard's input goes
    // to it or to one of also. (A popup of the program gets them from the program then: the
    // completer's list of a name box hands them on to the box.)
    bool WaitForKeys(const TopWindow& window, int timeoutMs = 10000,
                     const QList<TopWindow>& also = {});
    // xdotool key names ("Return", "alt+F4"), pressed once the keys go to the window.
    bool Keys(const TopWindow& window, const QStringList& keys);
    bool Type(const TopWindow& window, const QString& text);
    // A key pressed in a box, and until the box has gone.
    bool Answer(const TopWindow& box, const QString& key, int timeoutMs = 10000);
    // Opens the combo box at that point of the window with a click, presses the keys in its
    // list and Return, and waits until the list has gone.
    bool ChooseInList(const TopWindow& window, QPoint at, const QStringList& keys);
    // The close box, as a window manager sends it (WM_DELETE_WINDOW).
    bool SendCloseBox(const TopWindow& window);

    // The rows of text that area of the window shows (a list's rows, below its header): runs of
    // lines with something on them other than the area's background, the colour most of the
    // area has. -1 when the screen cannot be read.
    int RowsShown(const TopWindow& window, const QRect& area) const;
    // Until the area shows that many rows.
    bool WaitForRows(const TopWindow& window, const QRect& area, int rows, int timeoutMs);

    // The windows shown (viewable, with a title) of the process (0: of any).
    QList<TopWindow> Shown(qint64 pid = 0) const;
    QString DescribeShown(qint64 pid = 0) const;

    // Until look answers that the condition holds. what says what is waited for, as the failure
    // message starts: "what: not after 10 s; last seen: ...".
    bool WaitFor(const QString& what, int timeoutMs, const std::function<bool(QString& seen)>& look,
                 int intervalMs = 20);
    // Until the folder of a queue on the tests' backend (tests/harness/dravenholt-backend)
    // holds at least count jobs.
    bool WaitForJobs(const QString& queueFolder, int count, int timeoutMs);
    // Until the file holds the text.
    bool WaitForText(const QString& path, const QString& text, int timeoutMs);
    // Until the process has ended.
    bool WaitForEnd(QProcess& process, const QString& what, int timeoutMs);

    // The screen as a PNG file; empty when saved, otherwise why not.
    QString SaveScreen(const QString& path) const;
    // The screen as it was when the last step failed (as it is now when none did); the test
    // may have ended its programs since.
    QString SaveFailureScreen(const QString& path) const;
    // A step of the test's own failed: its failure, as the driver's own steps keep theirs (with
    // the windows shown and the screen). Answers false.
    bool Fail(const QString& failure);
    // No step has failed yet (a test function starts).
    void ClearFailure()
    {
        m_failure.clear();
        m_failureScreen = QImage();
    }

private:
    bool Xdotool(const QStringList& arguments);
    std::optional<TopWindow> Current(const TopWindow& window) const;
    bool WaitForNew(const QString& what, int timeoutMs,
                    const std::function<bool(const TopWindow&)>& wanted, TopWindow& found);

    XDisplay m_display;
    QList<quint32> m_known;
    QString m_failure;
    QImage m_failureScreen;
};

} // namespace dravenholt::testing
