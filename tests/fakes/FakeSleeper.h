#pragma once

#include "platform/Sleeper.h"

#include <QList>

namespace dravenholt {

// Records each wait and returns at once.
class FakeSleeper final : public Sleeper {
public:
    void Sleep(int milliseconds) override { waits << milliseconds; }

    QList<int> waits;
};

} // namespace dravenholt
