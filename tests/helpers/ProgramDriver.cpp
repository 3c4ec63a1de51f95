/*
 * Works programs on an X display: xdotool processes deliver the input, and m_display tells which
 * windows exist, where they lie and what has the focus. Conditions are polled through WaitUntil
 * with lambdas that also write down what they last saw, and that text ends up in the failure
 * message. A failing step goes through Fail, which keeps the message and the screen and answers
 * false, so steps chain with && and stop at the first that fails. m_known ties the waits together:
 * it holds the windows that earlier waits have handed out, so that the next wait looks past them.
 * A TopWindow passed in is a snapshot, so steps look the window up again by its id before they
 * rely on its position.
 */
#include "ProgramDriver.h"

#include "Waiting.h"
#include "WindowSystem.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>

namespace dravenholt::testing {

namespace {

QString Seconds(int ms)
{
    // 1500 ms gives "1.5 s", 10000 ms "10.0 s".
    return QString::number(ms / 1000.0, 'f', 1) + QStringLiteral(" s");
}

} // namespace

ProgramDriver::ProgramDriver() = default;

// The windows and the screen are taken at once, before anything else can change them. A later
// failure replaces an earlier one. The result is false in every case, so that a step can end with
// "return Fail(...)".
bool ProgramDriver::Fail(const QString& failure)
{
    m_failure = failure + QStringLiteral("; the windows shown: ") + DescribeShown();
    m_failureScreen = m_display.Screen();
    return false;
}

bool ProgramDriver::Xdotool(const QStringList& arguments)
{
    // Runs to its end before this returns, so two calls never overlap and their input arrives in
    // the order of the calls.
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    if (!xdotool.waitForStarted(10000))
        return Fail(QStringLiteral("xdotool could not be started: ") + xdotool.errorString());
    // The exit code means something only after a normal exit, so a timeout and a crash are checked
    // before it.
    if (!xdotool.waitForFinished(30000) || xdotool.exitStatus() != QProcess::NormalExit ||
        xdotool.exitCode() != 0)
        return Fail(QStringLiteral("xdotool %1 failed (exit code %2): %3")
                        .arg(arguments.join(QLatin1Char(' ')))
                        .arg(xdotool.exitCode())
                        .arg(QString::fromLocal8Bit(xdotool.readAllStandardError()).trimmed()));
    return true;
}

// The window as it is now, not as it was when the caller got it. Hidden and destroyed windows both
// give nullopt: neither can take input or be read from the screen.
std::optional<TopWindow> ProgramDriver::Current(const TopWindow& window) const
{
    const std::optional<TopWindow> now = m_display.Look(window.id);
    if (!now || !now->viewable)
        return std::nullopt;
    return now;
}

QList<TopWindow> ProgramDriver::Shown(qint64 pid) const
{
    QList<TopWindow> shown;
    for (const TopWindow& window : m_display.TopWindows()) {
        // A window that names no process has pid 0, so it is listed only when windows of any
        // process are asked for.
        if (window.viewable && !window.title.isEmpty() && (pid == 0 || window.pid == pid))
            shown << window;
    }
    return shown;
}

QString ProgramDriver::DescribeShown(qint64 pid) const
{
    QStringList described;
    for (const TopWindow& window : Shown(pid))
        described << window.Describe();
    return described.isEmpty() ? QStringLiteral("none") : described.join(QStringLiteral(" | "));
}

bool ProgramDriver::WaitForNew(const QString& what, int timeoutMs,
                               const std::function<bool(const TopWindow&)>& wanted,
                               TopWindow& found)
{
    // Cleared first, so that after a failed wait the caller holds an invalid window (id 0) and not
    // one from an earlier step.
    found = TopWindow();
    // With a display error there is nothing to wait for: fail now with the cause instead of after
    // the whole timeout.
    if (!m_display.Error().isEmpty())
        return Fail(m_display.Error());
    QString seen;
    const bool shown = WaitUntil(
        timeoutMs,
        [&](QString& saw) {
            const QList<TopWindow> windows = m_display.TopWindows();
            // Every viewable window goes in here, wanted or not, because m_known is pruned against
            // this list below.
            QList<quint32> viewable;
            QStringList described;
            for (const TopWindow& window : windows) {
                if (window.viewable) {
                    viewable << window.id;
                    described << window.Describe();
                }
            }
            // A window seen before that was hidden since is new when it shows again.
            m_known.removeIf([&](quint32 id) { return !viewable.contains(id); });
            // The top of the stack first: the newest.
            for (auto window = windows.crbegin(); window != windows.crend(); ++window) {
                // Windows that are passed over stay out of m_known. If a wait for box A sees box B
                // as well, a later wait for B still finds it.
                if (window->viewable && !m_known.contains(window->id) && wanted(*window)) {
                    found = *window;
                    return true;
                }
            }
            saw = described.isEmpty() ? QStringLiteral("no window") : described.join(u'|');
            return false;
        },
        seen);
    if (!shown)
        return Fail(
            QStringLiteral("%1: none in %2; shown were: %3").arg(what, Seconds(timeoutMs), seen));
    // Only the window handed out becomes known, so the same wait repeated needs another window, or
    // this one hidden and shown again.
    m_known << found.id;
    return true;
}

bool ProgramDriver::WaitForWindow(const QString& title, qint64 pid, int timeoutMs, TopWindow& found,
                                  const QList<TopWindow>& except)
{
    // The pattern is not anchored: "Open" also matches "Open file", so an exact title needs ^ and
    // $, and special characters need escaping. An invalid pattern matches nothing, and the wait
    // then runs to its deadline.
    const QRegularExpression pattern(title, QRegularExpression::CaseInsensitiveOption);
    return WaitForNew(
        QStringLiteral("a new window titled /%1/%2")
            .arg(title, pid ? QStringLiteral(" of process %1").arg(pid) : QString()),
        timeoutMs,
        [&](const TopWindow& window) {
            // Popups and tooltips are never the windows a user answers or chooses in.
            return !window.overrideRedirect && pattern.match(window.title).hasMatch() &&
                   (pid == 0 || window.pid == pid) &&
                   std::none_of(except.cbegin(), except.cend(),
                                [&](const TopWindow& other) { return other.id == window.id; });
        },
        found);
}

bool ProgramDriver::WaitForPopup(qint64 pid, int timeoutMs, TopWindow& found)
{
    return WaitForNew(
        QStringLiteral("a new popup%1")
            .arg(pid ? QStringLiteral(" of process %1").arg(pid) : QString()),
        timeoutMs,
        [&](const TopWindow& window) {
            // No title is asked for here, unlike in WaitForWindow; the process and the kind of
            // window decide.
            return window.IsPopup() && (pid == 0 || window.pid == pid);
        },
        found);
}

bool ProgramDriver::WaitForNoPopup(qint64 pid, int timeoutMs, const QList<TopWindow>& except)
{
    // Looks at the windows directly and not at m_known, so a popup that an earlier wait has
    // already handed out still holds this one up.
    return WaitFor(QStringLiteral("no popup%1 to show")
                       .arg(pid ? QStringLiteral(" of process %1").arg(pid) : QString()),
                   timeoutMs, [&](QString& seen) {
                       QStringList popups;
                       for (const TopWindow& window : m_display.TopWindows()) {
                           // Compared by id alone, since the position or title in the caller's
                           // snapshot may be out of date.
                           const bool excepted = std::any_of(
                               except.cbegin(), except.cend(),
                               [&](const TopWindow& other) { return other.id == window.id; });
                           if (window.IsPopup() && (pid == 0 || window.pid == pid) && !excepted)
                               popups << window.Describe();
                       }
                       seen = popups.join(u'|');
                       return popups.isEmpty();
                   });
}

bool ProgramDriver::WaitUntilGone(const TopWindow& window, int timeoutMs)
{
    if (!WaitFor(QStringLiteral("%1 to go").arg(window.Describe()), timeoutMs, [&](QString& seen) {
            const std::optional<TopWindow> now = m_display.Look(window.id);
            if (!now || !now->viewable)
                return true;
            seen = now->Describe();
            return false;
        }))
        return false;
    // m_known is otherwise pruned only while WaitForNew looks. If the window came back before the
    // next such look, it would still count as known and never be found.
    m_known.removeAll(window.id);
    return true;
}

bool ProgramDriver::Move(const TopWindow& window, QPoint to, int timeoutMs)
{
    return Xdotool({QStringLiteral("windowmove"), QString::number(window.id),
                    QString::number(to.x()), QString::number(to.y())}) &&
           WaitFor(
               QStringLiteral("%1 to move to %2,%3").arg(window.Describe()).arg(to.x()).arg(to.y()),
               timeoutMs, [&](QString& seen) {
                   // The corner must match exactly. If the window ends up anywhere else, the step
                   // fails and its message gives the last position seen.
                   const std::optional<TopWindow> now = m_display.Look(window.id);
                   seen = now ? now->Describe() : QStringLiteral("the window is gone");
                   return now && now->geometry.topLeft() == to;
               });
}

bool ProgramDriver::Click(const TopWindow& window, QPoint at)
{
    // An open popup would swallow the click. For a window with pid 0 this waits for the popups of
    // every process.
    if (!WaitForNoPopup(window.pid, 10000))
        return false;
    const std::optional<TopWindow> now = Current(window);
    if (!now)
        return Fail(QStringLiteral("clicking %1,%2 of %3: the window is not shown")
                        .arg(at.x())
                        .arg(at.y())
                        .arg(window.Describe()));
    // Taken from the current position: with the window now at 100,50, a click at 400,231 goes to
    // 500,281 on the screen.
    const QPoint point = now->geometry.topLeft() + at;
    if (!Xdotool(
            {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())}))
        return false;
    // xdotool has ended, so the server has moved the pointer: what is under it now is what
    // the click will reach.
    quint32 over = 0;
    const QPoint pointer = m_display.Pointer(over);
    // xdotool would report success even if another window covered the point and got the click, so
    // stop here and name that window.
    if (over != window.id) {
        const std::optional<TopWindow> other = m_display.Look(over);
        return Fail(QStringLiteral("clicking %1,%2 of %3: the pointer at %4,%5 is over %6")
                        .arg(at.x())
                        .arg(at.y())
                        .arg(now->Describe())
                        .arg(pointer.x())
                        .arg(pointer.y())
                        .arg(other ? other->Describe() : QStringLiteral("no window")));
    }
    // Success means only that the click was sent. What the program does in answer needs a wait of
    // its own.
    return Xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

bool ProgramDriver::WaitForKeys(const TopWindow& window, int timeoutMs,
                                const QList<TopWindow>& also)
{
    QList<quint32> targets{window.id};
    for (const TopWindow& other : also)
        targets << other.id;
    const auto describe = [&](quint32 id) {
        if (id == XDisplay::FocusNone)
            return QStringLiteral("no window");
        if (id == XDisplay::FocusPointerRoot)
            return QStringLiteral("PointerRoot");
        if (id == m_display.Root())
            return QStringLiteral("the root window");
        const std::optional<TopWindow> seen = m_display.Look(id);
        return seen ? seen->Describe() : QStringLiteral("0x%1 (gone)").arg(id, 0, 16);
    };
    // The pointer is moved once per wait; later looks only check where it is. It is set from the
    // result of the move, so a move that failed is tried again at the next look.
    bool pointed = false;
    return WaitFor(
        QStringLiteral("the keys to go to %1").arg(window.Describe()), timeoutMs,
        [&](QString& seen) {
            const quint32 focus = m_display.Focus();
            // The focus may sit on a window inside the target, hence IsWithin and not a comparison
            // of ids. None and PointerRoot are special values in X, not windows, and are kept out
            // by the first test.
            for (quint32 target : targets) {
                if (focus > XDisplay::FocusPointerRoot && m_display.IsWithin(focus, target))
                    return true;
            }
            // With the focus on the root (where Qt leaves it when its focused window goes) or
            // following the pointer, the keys go to the window under the pointer.
            const bool followsPointer =
                focus == XDisplay::FocusPointerRoot || focus == m_display.Root();
            // With the focus on None, X discards the keys wherever the pointer is, so the pointer
            // is left alone and the wait goes on.
            if (followsPointer && !pointed) {
                const std::optional<TopWindow> now = Current(window);
                if (now) {
                    // 60 pixels in from the corner, or the middle if the window is smaller:
                    // 536x381 gives 60,60 and 80x30 gives 40,15, so the point stays inside.
                    const QPoint at =
                        now->geometry.topLeft() + QPoint(qMin(60, now->geometry.width() / 2),
                                                         qMin(60, now->geometry.height() / 2));
                    pointed = Xdotool({QStringLiteral("mousemove"), QString::number(at.x()),
                                       QString::number(at.y())});
                }
            }
            // Read after the move above, so that the look that moves the pointer can already
            // succeed.
            quint32 over = 0;
            m_display.Pointer(over);
            if (followsPointer && targets.contains(over))
                return true;
            seen = QStringLiteral("the focus on %1, the pointer over %2")
                       .arg(describe(focus), describe(over));
            return false;
        });
}

bool ProgramDriver::Keys(const TopWindow& window, const QStringList& keys)
{
    // Each entry is one argument, pressed in order; a combination such as "alt+F4" is a single
    // entry. Nothing is sent when the wait fails, so the keys do not land in another window.
    return WaitForKeys(window) && Xdotool(QStringList{QStringLiteral("key")} + keys);
}

bool ProgramDriver::Type(const TopWindow& window, const QString& text)
{
    // No shell is involved: the text is one argument, and spaces and quotes arrive as they are.
    return WaitForKeys(window) &&
           Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), text});
}

bool ProgramDriver::Answer(const TopWindow& box, const QString& key, int timeoutMs)
{
    return Keys(box, {key}) && WaitUntilGone(box, timeoutMs);
}

bool ProgramDriver::ChooseInList(const TopWindow& window, QPoint at, const QStringList& keys)
{
    // Click first waits until the process shows no popup, so a list left over from before is not
    // taken for this one. With no keys given, only Return is pressed. Waiting for the list to go
    // keeps it from swallowing the next click.
    TopWindow list;
    // The list takes the keys whichever of the program's windows has the focus.
    return Click(window, at) && WaitForPopup(window.pid, 10000, list) &&
           WaitForKeys(window, 10000, {list}) &&
           Xdotool(QStringList{QStringLiteral("key")} + keys +
                   QStringList{QStringLiteral("Return")}) &&
           WaitUntilGone(list, 10000);
}

bool ProgramDriver::SendCloseBox(const TopWindow& window)
{
    // The qualifier is needed: inside the class the plain name finds this method, which hides the
    // free function. That one answers with an empty text on success.
    const QString failed = testing::SendCloseBox(window.id);
    return failed.isEmpty() ||
           Fail(QStringLiteral("the close box of %1: %2").arg(window.Describe(), failed));
}

bool ProgramDriver::WaitFor(const QString& what, int timeoutMs,
                            const std::function<bool(QString& seen)>& look, int intervalMs)
{
    QString seen;
    if (WaitUntil(timeoutMs, look, seen, intervalMs))
        return true;
    // Reads, for example, "waiting for 3 jobs in /q: not after 10.0 s; last seen: 2 jobs".
    return Fail(QStringLiteral("waiting for %1: not after %2; last seen: %3")
                    .arg(what, Seconds(timeoutMs), seen.isEmpty() ? QStringLiteral("-") : seen));
}

bool ProgramDriver::WaitForJobs(const QString& queueFolder, int count, int timeoutMs)
{
    return WaitFor(
        QStringLiteral("%1 jobs in %2").arg(count).arg(queueFolder), timeoutMs, [&](QString& seen) {
            // A folder that does not exist yet lists nothing and counts as 0 jobs, so the wait may
            // start before the folder is made.
            const qsizetype jobs =
                QDir(queueFolder).entryList({QStringLiteral("*.data")}, QDir::Files).size();
            seen = QStringLiteral("%1 jobs").arg(jobs);
            // Counts all the jobs in the folder, not those added since the wait began: with 2
            // there already, waiting for one more takes a count of 3.
            return jobs >= count;
        });
}

bool ProgramDriver::WaitForText(const QString& path, const QString& text, int timeoutMs)
{
    return WaitFor(QStringLiteral("'%1' in %2").arg(text, path), timeoutMs, [&](QString& seen) {
        // Opened and read from the start at each look, so the file may appear or be replaced
        // during the wait. Text that was there beforehand satisfies it at once.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            seen = QStringLiteral("no such file");
            return false;
        }
        const QString content = QString::fromUtf8(file.readAll());
        // Only the end goes into the message, where a growing file has its newest lines; the
        // search covers the whole content.
        seen = content.right(400);
        return content.contains(text);
    });
}

bool ProgramDriver::WaitForEnd(QProcess& process, const QString& what, int timeoutMs)
{
    // waitForFinished answers false for a process that has already ended, so the state is checked
    // first. A crash or a non-zero exit code also counts as an end here.
    if (process.state() == QProcess::NotRunning || process.waitForFinished(timeoutMs))
        return true;
    return Fail(QStringLiteral("%1: still running after %2; it shows: %3")
                    .arg(what, Seconds(timeoutMs), DescribeShown(process.processId())));
}

int ProgramDriver::RowsShown(const TopWindow& window, const QRect& area) const
{
    const std::optional<TopWindow> now = Current(window);
    if (!now)
        return -1;
    // area is relative to the window's corner, while the picture is taken in screen coordinates.
    const QImage picture = m_display.Picture(area.translated(now->geometry.topLeft()));
    // A picture of another size would not cover the area asked for, and its count would be wrong
    // without showing it.
    if (picture.isNull() || picture.size() != area.size())
        return -1;
    QHash<QRgb, int> colours;
    for (int y = 0; y < picture.height(); ++y) {
        // Reading the line as QRgb needs an image with 32 bits per pixel, so Picture must keep to
        // such a format.
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            ++colours[line[x]];
    }
    // The background is the most frequent exact colour, so the area should be chosen with more
    // empty space than anything else.
    QRgb background = 0;
    int most = 0;
    for (auto colour = colours.cbegin(); colour != colours.cend(); ++colour) {
        if (colour.value() > most) {
            most = colour.value();
            background = colour.key();
        }
    }
    // Smoothed text fades into the background: only what stands out from it counts.
    const auto stands = [&](QRgb pixel) {
        // One channel is enough. On white (255), a grey of 210 differs by 45 and is ignored, while
        // one of 200 differs by 55 and counts.
        return qAbs(qRed(pixel) - qRed(background)) > 48 ||
               qAbs(qGreen(pixel) - qGreen(background)) > 48 ||
               qAbs(qBlue(pixel) - qBlue(background)) > 48;
    };
    int rows = 0;
    bool inRow = false;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        bool marked = false;
        for (int x = 0; x < picture.width() && !marked; ++x)
            marked = stands(line[x]);
        if (marked && !inRow)
            ++rows;
        inRow = marked;
    }
    return rows;
}

bool ProgramDriver::WaitForRows(const TopWindow& window, const QRect& area, int rows, int timeoutMs)
{
    return WaitFor(QStringLiteral("%1 rows in %2,%3 %4x%5 of %6")
                       .arg(rows)
                       .arg(area.x())
                       .arg(area.y())
                       .arg(area.width())
                       .arg(area.height())
                       .arg(window.Describe()),
                   timeoutMs, [&](QString& seen) {
                       const int shown = RowsShown(window, area);
                       seen = shown < 0 ? QStringLiteral("the window is not shown")
                                        : QStringLiteral("%1 rows").arg(shown);
                       // The -1 of an unreadable area equals no real count, so waiting for 0 rows
                       // is not satisfied by a hidden window.
                       return shown == rows;
                   });
}

QString ProgramDriver::SaveFailureScreen(const QString& path) const
{
    // Null when no step has failed since the last ClearFailure, or when the screen could not be
    // read at the failure.
    if (m_failureScreen.isNull())
        return SaveScreen(path);
    if (!m_failureScreen.save(path, "PNG"))
        return QStringLiteral("%1 could not be written").arg(path);
    return {};
}

QString ProgramDriver::SaveScreen(const QString& path) const
{
    const QImage screen = m_display.Screen();
    if (screen.isNull())
        return QStringLiteral("the screen could not be read");
    // The format is named, so the file is a PNG whatever the extension of the path.
    if (!screen.save(path, "PNG"))
        return QStringLiteral("%1 could not be written").arg(path);
    return {};
}

} // namespace dravenholt::testing
