#include "PosixFileSystem.h"

#include "NativePath.h"

#include <sys/stat.h>

namespace dravenholt {

std::optional<QDateTime> PosixFileSystem::LastModified(const QString& path) const
{
    const auto native = NativePath(path);
    if (!native)
        return std::nullopt;
    struct stat info {};
    if (::stat(native->constData(), &info) != 0)
        return std::nullopt;
    const qint64 msecs = qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
    return QDateTime::fromMSecsSinceEpoch(msecs);
}

} // namespace dravenholt
