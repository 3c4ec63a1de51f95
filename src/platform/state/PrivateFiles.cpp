#include "PrivateFiles.h"

#include "ProcessOwner.h"
#include "platform/Failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dravenholt::PrivateFiles {

namespace {

constexpr QFileDevice::Permissions UserOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// What a file system entry is without following it: a link (or a junction) counts as one.
bool IsLink(const QFileInfo& entry)
{
    return entry.isSymbolicLink() || entry.isJunction();
}

// The user's own entries: owned by the user this process runs as.
bool OwnedByUser(const QFileInfo& entry)
{
    return entry.ownerId() == ProcessOwnerId();
}

} // namespace

void MakeFolder(const QString& path)
{
    // Made only where nothing stands: a link in its place, even one that leads nowhere, is not
    // followed (mkdir does not follow one), and is refused below.
    if (!QFileInfo::exists(path) && !IsLink(QFileInfo(path))) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QDir().mkdir(path, UserOnly | QFileDevice::ExeOwner);
    }
    const QFileInfo folder(path);
    if (IsLink(folder))
        throw Failure(FailureCode::PermissionDenied,
                      QStringLiteral("%1 is a link, not a folder").arg(path));
    if (!folder.exists())
        throw Failure(FailureCode::PathNotFound,
                      QStringLiteral("%1: the folder cannot be made").arg(path));
    if (!folder.isDir())
        throw Failure(FailureCode::PathNotFound, QStringLiteral("%1 is not a folder").arg(path));
    if (!OwnedByUser(folder))
        throw Failure(FailureCode::PermissionDenied,
                      QStringLiteral("%1 belongs to another user").arg(path));
    // Made by an older version, or with a lax umask: the user's alone from now on.
    QFile::setPermissions(path, UserOnly | QFileDevice::ExeOwner);
}

void WriteNew(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    // Unbuffered: each write's failure is seen by the write itself, not by a flush on closing.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered, UserOnly))
        throw FileFailure(out);
    if (out.write(bytes) != bytes.size()) {
        const Failure failure = FileFailure(out);
        out.remove();
        throw failure;
    }
    out.close();
}

bool IsOwnFile(const QString& path)
{
    const QFileInfo entry(path);
    return !IsLink(entry) && entry.isFile() && OwnedByUser(entry);
}

bool IsOwnFolder(const QString& path)
{
    const QFileInfo entry(path);
    return !IsLink(entry) && entry.isDir() && OwnedByUser(entry);
}

} // namespace dravenholt::PrivateFiles
