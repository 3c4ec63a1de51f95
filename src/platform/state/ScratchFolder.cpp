#include "ScratchFolder.h"

#include "FileLock.h"
#include "PrivateFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace dravenholt {

namespace {

const QString LockName = QStringLiteral("copy.lock");

} // namespace

ScratchFolder::ScratchFolder(const QString& prefix)
    : m_folder(QDir::tempPath() + QLatin1Char('/') + prefix + QStringLiteral("XXXXXX"))
{
    if (m_folder.isValid())
        m_lock = std::make_unique<FileLock>(m_folder.filePath(LockName));
}

ScratchFolder::~ScratchFolder() = default;

bool ScratchFolder::IsValid() const
{
    return m_folder.isValid() && m_lock && m_lock->IsHeld();
}

void ScratchFolder::RemoveLeftovers(const QString& prefix)
{
    const QDir temporary(QDir::tempPath());
    for (const QFileInfo& entry : temporary.entryInfoList(
             {prefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot)) {
        const QString lock = entry.absoluteFilePath() + QLatin1Char('/') + LockName;
        // Only what a copy of this version made and no copy holds: a folder without the lock
        // file may be anyone's. A lock file of the last minute may be one a starting copy has
        // made but not yet taken.
        if (!PrivateFiles::IsOwnFolder(entry.absoluteFilePath()) ||
            !PrivateFiles::IsOwnFile(lock) ||
            QFileInfo(lock).lastModified() > QDateTime::currentDateTime().addSecs(-60) ||
            FileLock::IsTaken(lock))
            continue;
        QDir(entry.absoluteFilePath()).removeRecursively();
    }
}

} // namespace dravenholt
