/*
 * Gives the effective user id, not the real one.
 */
#include "ProcessOwner.h"

#include <unistd.h>

namespace dravenholt {

uint ProcessOwnerId()
{
    return uint(::geteuid());
}

} // namespace dravenholt
