#pragma once

#include <QString>

namespace dravenholt {

// The folder the program keeps its state in, for this user: its copy slots, the records of the
// default printer each copy switched, the run records. It is about this machine's printers and
// running copies, so it is the system's place for such state, which does not roam with the user:
// $XDG_STATE_HOME/dravenholt, or ~/.local/state/dravenholt, on Linux; %LOCALAPPDATA%\Dravenholt
// on Windows. The system's services hand it to the copy slot.
QString UserStateFolder();

} // namespace dravenholt
