#include "FileLock.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace dravenholt {

FileLock::FileLock(const QString& path)
{
    // A link in the file's place (dangling or not) is nobody's lock.
    const int descriptor = ::open(QFile::encodeName(path).constData(),
                                  O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0)
        return;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
        m_file = descriptor;
        return;
    }
    ::close(descriptor);
}

FileLock::~FileLock()
{
    if (m_file != Closed)
        ::close(int(m_file));
}

bool FileLock::IsTaken(const QString& path)
{
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0)
        return false;
    // A lock of its own open file conflicts with every other, this process's included.
    const bool taken = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(descriptor);
    return taken;
}

} // namespace dravenholt
