#pragma once

#include <QtGlobal>

#include <functional>

namespace dravenholt {

// Lets the window handle what is pending (repaint, input) once, from inside a long command.
class EventPump {
public:
    EventPump() = default;
    virtual ~EventPump() = default;
    Q_DISABLE_COPY_MOVE(EventPump)

    // Serves what waits for the window; the handlers it runs report their own failures.
    virtual void ProcessPendingEvents() noexcept = 0;
    // Serves what is pending, then waits for more, until finished() answers true: for a call the
    // window takes no input during. Repaints, timers and a close of the window are served
    // meanwhile; the user's input waits, in order, until the window next takes input (the next
    // ProcessPendingEvents, or the event loop once the command is back), where it is handled as
    // if it came then. finished() is asked after each round of what arrived.
    virtual void ServeUntil(const std::function<bool()>& finished) noexcept = 0;

    // The window was closed: a long command that yields stops at its next yield.
    virtual void RequestEnd() noexcept = 0;
    virtual bool ProgramEnding() const noexcept = 0;
};

} // namespace dravenholt
