#pragma once

#include <QtGlobal>

#ifdef Q_OS_WIN
#include "platform/win32/WindowsFileSystem.h"
#else
#include "platform/posix/PosixFileSystem.h"
#endif

namespace dravenholt::testing {

// The real file system of the system the tests run on.
#ifdef Q_OS_WIN
using NativeFileSystem = WindowsFileSystem;
#else
using NativeFileSystem = PosixFileSystem;
#endif

} // namespace dravenholt::testing
