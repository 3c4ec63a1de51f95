#pragma once

namespace dravenholt {

// Lets the window handle what is pending (repaint, input) once, from inside a long command.
class EventPump {
public:
    virtual ~EventPump() = default;

    virtual void ProcessPendingEvents() = 0;
};

} // namespace dravenholt
