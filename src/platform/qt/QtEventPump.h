#pragma once

#include "HeldInput.h"
#include "platform/EventPump.h"

namespace dravenholt {

class QtEventPump final : public EventPump {
public:
    void ProcessPendingEvents() noexcept override;
    void ServeUntil(const std::function<bool()>& finished) noexcept override;
    void RequestEnd() noexcept override { m_ending = true; }
    bool ProgramEnding() const noexcept override { return m_ending; }

private:
    HeldInput m_heldInput;
    bool m_ending = false;
};

} // namespace dravenholt
