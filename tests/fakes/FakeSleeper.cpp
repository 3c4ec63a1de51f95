#include "FakeSleeper.h"

namespace dravenholt {

void FakeSleeper::Sleep(int milliseconds)
{
    waits << milliseconds;
    if (onSleep)
        onSleep(int(waits.size()));
}

} // namespace dravenholt
