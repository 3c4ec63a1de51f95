/*
 * Declares the Sleeper that blocks its calling thread through QThread.
 */
#pragma once

#include "platform/Sleeper.h"

namespace dravenholt {

class QtSleeper final : public Sleeper {
public:
    void Sleep(int milliseconds) noexcept override;
};

} // namespace dravenholt
