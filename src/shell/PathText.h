#pragma once

#include "platform/FileSystem.h"

#include <QString>

namespace dravenholt {

// The part of a path after its last separator; all of it when there is none.
QString FileNameOf(const QString& path, PathForm form) noexcept;

// Replaces each doubled separator with one, pairs taken left to right ("a\\\b" gives "a\\b"),
// as joining a folder that ends with one and a name leaves them. A path that starts with
// separators keeps exactly two there where the system has network paths, exactly one where it
// has none. An empty path stays empty.
QString CollapseSeparators(const QString& path, PathForm form);

// The path of name in folder: folder, one separator, name.
QString JoinPath(const QString& folder, const QString& name, PathForm form);

// The folder as the scan writes folders: ending with a separator.
QString AsFolder(const QString& path, PathForm form);

} // namespace dravenholt
