#include "ApplicationTitle.h"

namespace dravenholt {

QString ApplicationTitle::Shorten(const QString& name)
{
    QString title = name;
    while (title.size() > MaxLength) {
        const qsizetype blank = title.lastIndexOf(QLatin1Char(' '));
        // A single word longer than the limit has no boundary to cut at; cut it hard rather
        // than loop for ever.
        title = blank < 0 ? title.left(MaxLength) : title.left(blank);
    }
    return title;
}

} // namespace dravenholt
