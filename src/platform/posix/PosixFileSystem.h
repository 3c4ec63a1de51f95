#pragma once

#include "platform/FileSystem.h"

namespace dravenholt {

// The file system through the POSIX calls: paths are "/"-separated bytes of the locale's
// encoding, limited to PATH_MAX and NAME_MAX bytes, and the attributes derived from the mode and
// the name (see FileAttribute).
class PosixFileSystem final : public FileSystem {
public:
    PathForm Form() const noexcept override;
    bool IsRoot(const QString& path) const noexcept override;
    bool FitsPathLimit(const QString& folder) const noexcept override;
    bool FitsNameLimit(const QString& name) const noexcept override;
    QString PathOfUrl(const QUrl& url) const override;
    std::optional<QDateTime> LastModified(const QString& path) const noexcept override;
    std::optional<quint32> Attributes(const QString& path) const noexcept override;
    bool IsOpenableFile(const QString& path) const noexcept override;
    QList<DirectoryEntry> ListFolder(const QString& folder, ListedEntries which) const override;
};

} // namespace dravenholt
