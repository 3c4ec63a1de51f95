#pragma once

#include <QString>

namespace dravenholt {

// The part of a path after its last separator; all of it when there is none.
QString FileNameOf(const QString& path);

// Replaces each doubled separator with one, pairs taken left to right ("a///b" gives "a//b"),
// as joining a folder that ends with one and a name leaves them. A path that starts with
// separators keeps exactly one there (no network form here).
QString CollapseDoubledSeparators(const QString& path);

// The root, however many separators name it.
bool IsRootPath(const QString& path);

// The folder as the scan writes folders: ending with a separator.
QString AsFolder(const QString& path);

} // namespace dravenholt
