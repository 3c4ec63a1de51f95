#include "FakeEventPump.h"

namespace dravenholt {

void FakeEventPump::ProcessPendingEvents() noexcept
{
    ++yields;
    if (onYield)
        onYield(yields);
}

} // namespace dravenholt
