#include "ProcessOwner.h"

namespace dravenholt {

uint ProcessOwnerId()
{
    // QFileInfo::ownerId() on Windows, for every file.
    return uint(-2);
}

} // namespace dravenholt
