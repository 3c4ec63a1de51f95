#pragma once

#include "platform/FileSystem.h"

namespace dravenholt {

// A file system that holds nothing, with a path form of the test's choosing: for the logic
// that only writes and reads paths.
class FakeFileSystem final : public FileSystem {
public:
    PathForm Form() const noexcept override { return form; }
    bool IsRoot(const QString& path) const noexcept override;
    bool FitsPathLimit(const QString&) const noexcept override { return true; }
    bool FitsNameLimit(const QString&) const noexcept override { return true; }
    QString PathOfUrl(const QUrl& url) const override;
    std::optional<QDateTime> LastModified(const QString&) const noexcept override { return {}; }
    std::optional<quint32> Attributes(const QString&) const noexcept override { return {}; }
    bool IsOpenableFile(const QString&) const noexcept override { return false; }
    QList<DirectoryEntry> ListFolder(const QString& folder, ListedEntries which) const override;

    PathForm form;
};

} // namespace dravenholt
