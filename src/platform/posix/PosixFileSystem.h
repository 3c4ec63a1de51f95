#pragma once

#include "platform/FileSystem.h"

namespace dravenholt {

class PosixFileSystem final : public FileSystem {
public:
    std::optional<QDateTime> LastModified(const QString& path) const noexcept override;
    std::optional<quint32> Attributes(const QString& path) const noexcept override;
    bool IsOpenableFile(const QString& path) const noexcept override;
    QList<DirectoryEntry> ListFolder(const QString& folder, ListedEntries which) const override;
};

} // namespace dravenholt
