#pragma once

#include <QString>

namespace dravenholt {

class FileSystem;

// True when the file system can tell when the file or folder was last modified. Never fails.
bool PathExists(const FileSystem& fileSystem, const QString& path) noexcept;

} // namespace dravenholt
