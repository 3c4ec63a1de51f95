#include "PathText.h"

namespace dravenholt {

namespace {

// One pass: every non-overlapping pair of separators becomes one.
QString CollapsePairs(QStringView text, QChar separator)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        result.append(text.at(i));
        if (text.at(i) == separator && i + 1 < text.size() && text.at(i + 1) == separator)
            ++i;
    }
    return result;
}

} // namespace

QString FileNameOf(const QString& path, PathForm form) noexcept
{
    return path.mid(path.lastIndexOf(form.separator) + 1);
}

QString CollapseSeparators(const QString& path, PathForm form)
{
    const QChar separator = form.separator;
    if (path.isEmpty() || path.at(0) != separator)
        return CollapsePairs(path, separator);
    // The separators at the start are looked past from the second on, so one alone counts
    // as the start of a network path too.
    qsizetype first = 1;
    while (first < path.size() && path.at(first) == separator)
        ++first;
    const QString start = form.networkPaths ? QString(2, separator) : QString(separator);
    return start + CollapsePairs(QStringView(path).mid(first), separator);
}

QString JoinPath(const QString& folder, const QString& name, PathForm form)
{
    return folder + form.separator + name;
}

QString AsFolder(const QString& path, PathForm form)
{
    return path.endsWith(form.separator) ? path : path + form.separator;
}

} // namespace dravenholt
