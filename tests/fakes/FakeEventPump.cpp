#include "FakeEventPump.h"

namespace dravenholt {

void FakeEventPump::ProcessPendingEvents()
{
    ++yields;
    if (onYield)
        onYield(yields);
}

} // namespace dravenholt
