#include "PathText.h"

namespace dravenholt {

namespace {

constexpr QChar Separator = QLatin1Char('/');

// Two runs of a pass: every non-overlapping pair of separators becomes one.
QString CollapsePairs(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        result.append(text.at(i));
        if (text.at(i) == Separator && i + 1 < text.size() && text.at(i + 1) == Separator)
            ++i;
    }
    return result;
}

} // namespace

QString FileNameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(Separator) + 1);
}

QString CollapseDoubledSeparators(const QString& path)
{
    if (path.isEmpty() || path.at(0) != Separator)
        return CollapsePairs(path);
    qsizetype first = 1;
    while (first < path.size() && path.at(first) == Separator)
        ++first;
    return Separator + CollapsePairs(path.mid(first));
}

bool IsRootPath(const QString& path)
{
    for (QChar c : path) {
        if (c != Separator)
            return false;
    }
    return !path.isEmpty();
}

QString AsFolder(const QString& path)
{
    return path.endsWith(Separator) ? path : path + Separator;
}

} // namespace dravenholt
