#pragma once

#include <QtGlobal>

namespace dravenholt {

// Lets the window handle what is pending (repaint, input) once, from inside a long command.
class EventPump {
public:
    EventPump() = default;
    virtual ~EventPump() = default;
    Q_DISABLE_COPY_MOVE(EventPump)

    virtual void ProcessPendingEvents() = 0;

    // The window was closed: a long command that yields stops at its next yield.
    virtual void RequestEnd() = 0;
    virtual bool ProgramEnding() const = 0;
};

} // namespace dravenholt
