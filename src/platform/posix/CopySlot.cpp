#include "CopySlot.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace dravenholt {

namespace {

QByteArray LockFile(const QString& folder, int number)
{
    return QFile::encodeName(folder + QStringLiteral("/copy-%1.lock").arg(number));
}

} // namespace

CopySlot::CopySlot(const QString& folder)
    : m_folder(folder)
{
    if (!QDir().mkpath(folder))
        return;
    // Enough for any number of copies one user runs; beyond, the process id stands in.
    for (int number = 1; number <= 64; ++number) {
        // A link in the lock file's place (dangling or not) is nobody's lock: the next number.
        const int descriptor = ::open(LockFile(folder, number).constData(),
                                      O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (descriptor < 0)
            continue;
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
            m_number = number;
            m_descriptor = descriptor;
            return;
        }
        ::close(descriptor);
    }
}

CopySlot::~CopySlot()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

QString CopySlot::Key() const
{
    return m_number > 0 ? QString::number(m_number)
                        : QStringLiteral("pid%1").arg(qint64(::getpid()));
}

bool CopySlot::IsHeld(const QString& folder, int number)
{
    const int descriptor =
        ::open(LockFile(folder, number).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0)
        return false;
    // A lock of its own open file conflicts with every other, this process's included.
    const bool held = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(descriptor);
    return held;
}

} // namespace dravenholt
