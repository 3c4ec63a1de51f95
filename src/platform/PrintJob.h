#pragma once

#include <QString>

namespace dravenholt {

// One job of the print system as it stands now.
struct PrintJob {
    enum class State { Pending, Held, Processing, Stopped, Cancelled, Aborted, Completed };

    int id = 0; // grows with every job the print system takes
    QString name;
    State state = State::Pending;
    QString stateMessage;        // what the print system says of it, when it says anything
    bool printerStopped = false; // waits for a printer that was paused
    QString printerMessage;      // what the print system says of that printer, if anything

    // Cancelled and aborted jobs never print; every other one reached its queue.
    bool Failed() const { return state == State::Cancelled || state == State::Aborted; }
};

} // namespace dravenholt
