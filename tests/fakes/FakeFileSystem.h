#pragma once

#include "platform/FileSystem.h"

#include <QHash>
#include <QStringList>

namespace dravenholt {

// A file system in memory, with a path form of the test's choosing: empty for the logic that
// only writes and reads paths, or holding the files, folders and links a test puts in, which it
// answers about as the real ones do.
class FakeFileSystem final : public FileSystem {
public:
    PathForm Form() const noexcept override { return form; }
    bool IsRoot(const QString& path) const noexcept override;
    bool FitsPathLimit(const QString&) const noexcept override { return true; }
    bool FitsNameLimit(const QString&) const noexcept override { return true; }
    QString PathOfUrl(const QUrl& url) const override;
    std::optional<QDateTime> LastModified(const QString& path) const noexcept override;
    std::optional<quint32> Attributes(const QString& path) const noexcept override;
    bool IsOpenableFile(const QString& path) const noexcept override;
    QList<DirectoryEntry> ListFolder(const QString& folder, ListedEntries which) const override;

    // Paths as the form writes them. The attributes are the system's (FileAttribute); folders
    // and files get theirs added.
    void AddFolder(const QString& path, quint32 attributes = 0);
    void AddFile(const QString& path, quint32 attributes = 0);
    // A link to the target's path, which may be missing.
    void AddLink(const QString& path, const QString& target);
    void SetModified(const QString& path, const QDateTime& moment);

    PathForm form;
    // Whether "A.ODS" names "a.ods", as on Windows.
    bool namesIgnoreCase = false;
    // Folders whose listing is refused, as folders the user may not read.
    QStringList refused;

private:
    struct Entry {
        QString path; // as added
        quint32 attributes = 0;
        QDateTime modified = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
        QString target; // a link's
    };
    // The path with either separator as the form's, without separators at the end, and in one
    // case where names ignore it.
    QString Key(const QString& path) const;
    // The entry a path names, a link followed to what it leads to; null when there is none.
    const Entry* Resolved(const QString& path) const;
    void Add(const QString& path, Entry entry);

    QHash<QString, Entry> m_entries;
};

} // namespace dravenholt
