#include "NativePath.h"

#include <QFile>

namespace dravenholt {

std::optional<QByteArray> NativePath(const QString& path)
{
    if (path.isEmpty() || path.contains(QChar(u'\0')))
        return std::nullopt;
    return QFile::encodeName(path);
}

} // namespace dravenholt
