#pragma once

#include "platform/FileSystem.h"

namespace dravenholt {

// The file system through the wide Win32 calls: the attributes are the system's own bits, and
// every name is text (UTF-16, as Windows keeps names). Paths are written with "\" (the calls
// take "/" too), and may be longer than MAX_PATH: the limits are those of the long form,
// counted in UTF-16 units.
class WindowsFileSystem final : public FileSystem {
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
