#include "PathExists.h"

#include "platform/FileSystem.h"

namespace dravenholt {

bool PathExists(const FileSystem& fileSystem, const QString& path) noexcept
{
    try {
        return fileSystem.LastModified(path).has_value();
    } catch (...) {
        return false;
    }
}

} // namespace dravenholt
