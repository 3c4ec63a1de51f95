#include "FileLock.h"

#include <QDir>

#include <string>

#include <windows.h>

namespace dravenholt {

namespace {

// Opens the file itself, never what a link in its place leads to; nothing for a link.
HANDLE OpenNoLink(const QString& path, DWORD access, DWORD share, DWORD disposition)
{
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    HANDLE file = ::CreateFileW(native.c_str(), access, share, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return INVALID_HANDLE_VALUE;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        ::CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

bool LockFirstByte(HANDLE file)
{
    OVERLAPPED at{};
    return ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at);
}

} // namespace

FileLock::FileLock(const QString& path)
{
    // Shared for reading and writing, so other copies can test the lock; not for deleting, so
    // the file stays while it is held.
    HANDLE file = OpenNoLink(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             OPEN_ALWAYS);
    if (file == INVALID_HANDLE_VALUE)
        return;
    if (LockFirstByte(file)) {
        m_file = reinterpret_cast<qintptr>(file);
        return;
    }
    ::CloseHandle(file);
}

FileLock::~FileLock()
{
    if (m_file != Closed)
        ::CloseHandle(reinterpret_cast<HANDLE>(m_file));
}

bool FileLock::IsTaken(const QString& path)
{
    HANDLE file = OpenNoLink(path, GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // Locks belong to the handle: one of its own conflicts with every other, this process's
    // included.
    bool taken = true;
    if (LockFirstByte(file)) {
        OVERLAPPED at{};
        ::UnlockFileEx(file, 0, 1, 0, &at);
        taken = false;
    } else {
        taken = ::GetLastError() == ERROR_LOCK_VIOLATION;
    }
    ::CloseHandle(file);
    return taken;
}

} // namespace dravenholt
