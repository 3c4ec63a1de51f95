#include "Wildcard.h"

namespace dravenholt {

namespace {

// One UTF-16 unit case-folded; most names are ASCII, whose folding is its lower case.
char16_t Folded(QChar c)
{
    const char16_t unit = c.unicode();
    if (unit < 0x80)
        return unit >= u'A' && unit <= u'Z' ? char16_t(unit + (u'a' - u'A')) : unit;
    return c.toCaseFolded().unicode();
}

// An iterative wildcard match with one back-track point per star; the name is folded one
// character at a time, the pattern already is.
bool MatchFrom(const QString& name, qsizetype n, const QString& pattern, qsizetype p)
{
    qsizetype starP = -1;
    qsizetype starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern.at(p) == QLatin1Char('?') || pattern.at(p) == Folded(name.at(n)))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern.at(p) == QLatin1Char('*')) {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern.at(p) == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

} // namespace

bool MatchesWildcard(const QString& name, const QString& pattern)
{
    return MatchesFolded(name, pattern.toCaseFolded());
}

bool MatchesFolded(const QString& name, const QString& foldedPattern)
{
    if (foldedPattern == QStringLiteral("*.*") || foldedPattern == QStringLiteral("*"))
        return true;
    return MatchFrom(name, 0, foldedPattern, 0);
}

} // namespace dravenholt
