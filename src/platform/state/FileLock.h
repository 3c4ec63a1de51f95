#pragma once

#include <QString>
#include <QtGlobal>

namespace dravenholt {

// An exclusive lock on a file, held from construction until the object goes or the process ends,
// however it ends: the system releases it then. The file is made when it is missing; a link in
// its place is never taken for it, and what the link leads to is not made.
class FileLock final {
public:
    // Tries once, without waiting.
    explicit FileLock(const QString& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // False when another open file holds the lock, or the file cannot be made or opened.
    bool IsHeld() const { return m_file != Closed; }

    // Whether an open file holds the lock now, one of this process's included.
    static bool IsTaken(const QString& path);

private:
    // The open file: a descriptor, or a Windows handle (INVALID_HANDLE_VALUE is -1 too).
    static constexpr qintptr Closed = -1;
    qintptr m_file = Closed;
};

} // namespace dravenholt
