#include "FakeFileSystem.h"

#include "platform/Failure.h"

#include <algorithm>

namespace dravenholt {

bool FakeFileSystem::IsRoot(const QString& path) const noexcept
{
    return !path.isEmpty() &&
           std::all_of(path.cbegin(), path.cend(), [&](QChar c) { return c == form.separator; });
}

QString FakeFileSystem::PathOfUrl(const QUrl& url) const
{
    QString path = url.isLocalFile() ? url.toLocalFile() : QString();
    return path.replace(QLatin1Char('/'), form.separator);
}

QList<DirectoryEntry> FakeFileSystem::ListFolder(const QString&, ListedEntries) const
{
    throw Failure(FailureCode::PathNotFound, QStringLiteral("Path not found"));
}

} // namespace dravenholt
