#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace dravenholt {

class FileLock;

// A folder of this running copy's in the system's temporary folder (readable by the user
// alone), gone with the copy: removed when the copy ends, and, when the copy was killed, by
// RemoveLeftovers at a later start. A lock file inside shows its copy alive.
class ScratchFolder final {
public:
    // Makes one named prefix followed by six random characters.
    explicit ScratchFolder(const QString& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool IsValid() const;
    QString Path() const { return m_folder.path(); }

    // Removes the folders named prefix* in the temporary folder whose copies are gone: real
    // folders of the user's holding a lock file no running copy holds. Others are left alone.
    static void RemoveLeftovers(const QString& prefix);

private:
    QTemporaryDir m_folder;
    std::unique_ptr<FileLock> m_lock; // released before the folder goes
};

} // namespace dravenholt
