#pragma once

#include "platform/FileSystem.h"

namespace dravenholt {

// The file system through the wide Win32 calls: the attributes are the system's own bits, and
// every name is text (UTF-16, as Windows keeps names). Paths may use "\" or "/", and may be
// longer than MAX_PATH.
class WindowsFileSystem final : public FileSystem {
public:
    std::optional<QDateTime> LastModified(const QString& path) const noexcept override;
    std::optional<quint32> Attributes(const QString& path) const noexcept override;
    bool IsOpenableFile(const QString& path) const noexcept override;
    QList<DirectoryEntry> ListFolder(const QString& folder, ListedEntries which) const override;
};

} // namespace dravenholt
