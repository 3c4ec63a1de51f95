#pragma once

namespace dravenholt {

// Blocks the calling thread; the window neither repaints nor takes input meanwhile.
class Sleeper {
public:
    virtual ~Sleeper() = default;

    virtual void Sleep(int milliseconds) = 0;
};

} // namespace dravenholt
