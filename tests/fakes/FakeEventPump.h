#pragma once

#include "platform/EventPump.h"

#include <functional>

namespace dravenholt {

// Counts the yields and lets a test act at each one, as a user would between two steps.
class FakeEventPump final : public EventPump {
public:
    void ProcessPendingEvents() noexcept override;
    // Serves Qt's events (timers, posted calls) until finished; counts as no yield.
    void ServeUntil(const std::function<bool()>& finished) noexcept override;
    void RequestEnd() noexcept override { ending = true; }
    bool ProgramEnding() const noexcept override { return ending; }

    int yields = 0;
    bool ending = false;
    std::function<void(int)> onYield;
};

} // namespace dravenholt
