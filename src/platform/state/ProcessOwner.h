#pragma once

#include <QtGlobal>

namespace dravenholt {

// The user this process runs as, as QFileInfo::ownerId() gives a file's owner: the files and
// folders of the user's own are those it owns. Where the system gives files no owner id
// (Windows), the value QFileInfo gives for every file.
uint ProcessOwnerId();

} // namespace dravenholt
