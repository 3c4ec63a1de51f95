#pragma once

#include "platform/EventPump.h"

namespace dravenholt {

class QtEventPump final : public EventPump {
public:
    void ProcessPendingEvents() override;
};

} // namespace dravenholt
