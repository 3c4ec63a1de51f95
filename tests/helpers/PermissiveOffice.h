#pragma once

#include <QString>

namespace dravenholt::testing {

// Opens the file in an office of its own that runs every document macro without asking (a new
// profile at the lowest macro security level), and tells whether the file's macro wrote the
// marker file within a minute. It shows that a test file's macro is one that does run.
bool MacroRunsWhereAllowed(const QString& officeProgram, const QString& file, const QString& marker,
                           const QString& profileFolder);

} // namespace dravenholt::testing
