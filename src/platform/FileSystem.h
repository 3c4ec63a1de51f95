#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace dravenholt {

// The file system as the program's logic sees it. Paths use the native separator.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The last-modified time of a file or folder, or nothing when it cannot be read.
    virtual std::optional<QDateTime> LastModified(const QString& path) const = 0;
};

} // namespace dravenholt
