#pragma once

#include <QString>

namespace dravenholt {

// Whether a file name matches a pattern without regard to case: "*" any run of characters,
// "?" any one; "*.*" is every name, dot or not.
bool MatchesWildcard(const QString& name, const QString& pattern);
// The same with the pattern already case-folded, for matching many names against one.
bool MatchesFolded(const QString& name, const QString& foldedPattern);

} // namespace dravenholt
