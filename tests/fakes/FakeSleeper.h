#pragma once

#include "platform/Sleeper.h"

#include <QList>

#include <functional>

namespace dravenholt {

// Records each wait and returns at once.
class FakeSleeper final : public Sleeper {
public:
    void Sleep(int milliseconds) noexcept override;

    QList<int> waits;
    std::function<void(int)> onSleep;
};

} // namespace dravenholt
