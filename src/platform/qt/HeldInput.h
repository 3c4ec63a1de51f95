#pragma once

#include <QObject>
#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

class QEvent;
class QWindow;

namespace dravenholt {

// The user's input to the program's windows, kept back while the program is busy in a call it
// cannot take input during, and handed on, in order, once the window takes input again.
//
// Qt's own way (processing events with QEventLoop::ExcludeUserInputEvents) keeps back the
// window's close too: X11 counts the window manager's WM_DELETE_WINDOW as user input, and
// Windows WM_CLOSE. Held here, input is told apart by its Qt event, and a close goes through.
// What is held is what Qt's way holds: keys, pointer, wheel and touch; a drop from another
// program is taken at once, as before.
class HeldInput final : public QObject {
    Q_OBJECT
public:
    HeldInput();
    ~HeldInput() override;

    // While at least one hold lasts, input to the windows is kept back. The end of the last one
    // hands it on from the event loop, unless the window takes input before (Release).
    void BeginHold();
    void EndHold();

    // Hands on what was kept back, as if it came now: a window that a box blocks meanwhile
    // takes none of it, as with input that comes while the box shows. Nothing while a hold
    // lasts.
    void Release();

    // A scope during which input is held.
    class Hold final {
    public:
        explicit Hold(HeldInput& input)
            : m_input(input)
        {
            m_input.BeginHold();
        }
        ~Hold() { m_input.EndHold(); }
        Q_DISABLE_COPY_MOVE(Hold)

    private:
        HeldInput& m_input;
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    int m_holds = 0;
    bool m_filtering = false;
    std::vector<std::pair<QPointer<QWindow>, std::unique_ptr<QEvent>>> m_held;
};

} // namespace dravenholt
