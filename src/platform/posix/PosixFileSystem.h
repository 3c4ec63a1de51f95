#pragma once

#include "platform/FileSystem.h"

namespace dravenholt {

class PosixFileSystem final : public FileSystem {
public:
    std::optional<QDateTime> LastModified(const QString& path) const override;
};

} // namespace dravenholt
