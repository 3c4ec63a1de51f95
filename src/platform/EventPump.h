#pragma once

#include <QtGlobal>

namespace dravenholt {

// Lets the window handle what is pending (repaint, input) once, from inside a long command.
class EventPump {
public:
    EventPump() = default;
    virtual ~EventPump() = default;
    Q_DISABLE_COPY_MOVE(EventPump)

    // Serves what waits for the window; the handlers it runs report their own failures.
    virtual void ProcessPendingEvents() noexcept = 0;

    // The window was closed: a long command that yields stops at its next yield.
    virtual void RequestEnd() noexcept = 0;
    virtual bool ProgramEnding() const noexcept = 0;
};

} // namespace dravenholt
