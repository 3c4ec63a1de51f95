#pragma once

#include <QtGlobal>

namespace dravenholt {

// Blocks the calling thread; the window neither repaints nor takes input meanwhile.
class Sleeper {
public:
    Sleeper() = default;
    virtual ~Sleeper() = default;
    Q_DISABLE_COPY_MOVE(Sleeper)

    virtual void Sleep(int milliseconds) noexcept = 0;
};

} // namespace dravenholt
