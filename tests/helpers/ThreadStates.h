#pragma once

#include <QString>
#include <QStringList>

namespace dravenholt::testing {

// What the kernel says a thread waits in (/proc/PID/task/TID/wchan): "hrtimer_nanosleep" while
// it sleeps for a set time, "wait_for_partner" while it opens a FIFO no one writes to. Empty
// when the thread runs or is gone.
QString WaitChannel(qint64 pid, qint64 thread);
// The wait channels of every thread of the process, one entry per thread ("1234 do_poll").
QStringList WaitChannels(qint64 pid);

} // namespace dravenholt::testing
