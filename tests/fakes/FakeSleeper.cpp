#include "FakeSleeper.h"

namespace dravenholt {

void FakeSleeper::Sleep(int milliseconds) noexcept
{
    waits << milliseconds;
    if (onSleep)
        onSleep(int(waits.size()));
}

} // namespace dravenholt
