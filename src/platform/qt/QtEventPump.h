#pragma once

#include "platform/EventPump.h"

namespace dravenholt {

class QtEventPump final : public EventPump {
public:
    void ProcessPendingEvents() override;
    void RequestEnd() override { m_ending = true; }
    bool ProgramEnding() const override { return m_ending; }

private:
    bool m_ending = false;
};

} // namespace dravenholt
