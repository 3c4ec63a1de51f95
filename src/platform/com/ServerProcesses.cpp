#include "ServerProcesses.h"

#include <objbase.h>
#include <tlhelp32.h>

#include <cwctype>
#include <map>
#include <mutex>
#include <vector>

namespace dravenholt::com {

namespace {

// The program a LocalServer32 value starts: the quoted path, or the text up to ".exe" (an
// unquoted path may hold blanks, and arguments may follow).
std::wstring ProgramOf(std::wstring command)
{
    if (!command.empty() && command.front() == L'"') {
        const std::size_t end = command.find(L'"', 1);
        return command.substr(1, end == std::wstring::npos ? std::wstring::npos : end - 1);
    }
    std::wstring lower = command;
    for (wchar_t& c : lower)
        c = wchar_t(std::towlower(c));
    const std::size_t exe = lower.find(L".exe");
    return exe == std::wstring::npos ? command : command.substr(0, exe + 4);
}

std::wstring FullPath(const std::wstring& path)
{
    wchar_t full[MAX_PATH * 4];
    const DWORD length = ::GetFullPathNameW(path.c_str(), DWORD(std::size(full)), full, nullptr);
    return length > 0 && length < std::size(full) ? std::wstring(full, length) : path;
}

// The class's LocalServer32 program: the user's registration first, then the machine's, as
// COM looks them up.
std::wstring RegisteredProgram(const CLSID& classId)
{
    wchar_t text[64];
    if (::StringFromGUID2(classId, text, int(std::size(text))) == 0)
        return {};
    const std::wstring key =
        L"Software\\Classes\\CLSID\\" + std::wstring(text) + L"\\LocalServer32";
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        wchar_t value[MAX_PATH * 4];
        DWORD size = sizeof value;
        const LSTATUS status =
            ::RegGetValueW(root, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size);
        if (status == ERROR_SUCCESS)
            return FullPath(ProgramOf(value));
    }
    return {};
}

std::wstring ProgramOfProcess(HANDLE process)
{
    wchar_t path[MAX_PATH * 4];
    DWORD size = DWORD(std::size(path));
    if (!::QueryFullProcessImageNameW(process, 0, path, &size))
        return {};
    return FullPath(std::wstring(path, size));
}

// Every process running, with the process that started it.
std::map<DWORD, DWORD> RunningProcesses()
{
    std::map<DWORD, DWORD> parents;
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return parents;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more;
         more = ::Process32NextW(snapshot, &entry))
        parents.emplace(entry.th32ProcessID, entry.th32ParentProcessID);
    ::CloseHandle(snapshot);
    return parents;
}

// The server processes the program's creates started, whichever automation made them: an
// office the start-up check started serves the run's calls too. Each is held by its handle while
// it runs, so that its id names no other process meanwhile.
struct Started {
    std::mutex mutex;
    std::vector<HANDLE> handles;
    std::set<DWORD> ids;
};

Started& StartedByProgram()
{
    static Started started;
    return started;
}

} // namespace

ServerProcesses::ServerProcesses(const CLSID& classId)
    : m_image(RegisteredProgram(classId))
{
}

void ServerProcesses::NoteRunning() noexcept
{
    if (m_image.empty())
        return;
    Started& started = StartedByProgram();
    const std::lock_guard lock(started.mutex);
    TakeNewLocked(false);
    m_before.clear();
    for (const auto& [process, parent] : RunningProcesses()) {
        if (!started.ids.count(process))
            m_before.insert(process);
    }
}

void ServerProcesses::TakeNew() noexcept
{
    if (m_image.empty())
        return;
    const std::lock_guard lock(StartedByProgram().mutex);
    TakeNewLocked(true);
}

void ServerProcesses::TakeNewLocked(bool byProgram) noexcept
{
    Started& started = StartedByProgram();
    // Those that ended are let go.
    for (std::size_t i = started.handles.size(); i-- > 0;) {
        if (::WaitForSingleObject(started.handles[i], 0) == WAIT_OBJECT_0) {
            started.ids.erase(::GetProcessId(started.handles[i]));
            ::CloseHandle(started.handles[i]);
            started.handles.erase(started.handles.begin() + std::ptrdiff_t(i));
        }
    }
    // A process started by one held is the server's too.
    const std::map<DWORD, DWORD> running = RunningProcesses();
    bool found = true;
    while (found) {
        found = false;
        for (const auto& [id, parent] : running) {
            if (started.ids.count(id) || m_before.count(id))
                continue;
            HANDLE process = ::OpenProcess(
                PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, id);
            if (!process)
                continue;
            if (started.ids.count(parent) ||
                (byProgram && ::CompareStringOrdinal(ProgramOfProcess(process).c_str(), -1,
                                                     m_image.c_str(), -1, TRUE) == CSTR_EQUAL)) {
                started.handles.push_back(process);
                started.ids.insert(id);
                found = true;
            } else {
                ::CloseHandle(process);
            }
        }
    }
}

void ServerProcesses::EndAll() noexcept
{
    if (m_image.empty())
        return;
    Started& started = StartedByProgram();
    const std::lock_guard lock(started.mutex);
    TakeNewLocked(true);
    for (HANDLE process : started.handles)
        ::TerminateProcess(process, 1);
}

} // namespace dravenholt::com
