#pragma once

#include "platform/EventPump.h"

#include <functional>

namespace dravenholt {

// Counts the yields and lets a test act at each one, as a user would between two steps.
class FakeEventPump final : public EventPump {
public:
    void ProcessPendingEvents() override
    {
        ++yields;
        if (onYield)
            onYield(yields);
    }

    int yields = 0;
    std::function<void(int)> onYield;
};

} // namespace dravenholt
