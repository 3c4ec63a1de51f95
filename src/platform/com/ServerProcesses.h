#pragma once

#include <QtGlobal>

#include <windows.h>

#include <set>
#include <string>

namespace dravenholt::com {

// The processes of an automation server that the program's creates started. COM starts an
// office as a process of its own (the class's LocalServer32), which may start others; an office
// the program gives up on is ended as those processes. Processes of the server's program that
// were running before a create (an office the user had open) are never among them.
class ServerProcesses final {
public:
    explicit ServerProcesses(const CLSID& classId);
    Q_DISABLE_COPY_MOVE(ServerProcesses)

    // Before each create that may start the server: the processes running now are not the
    // create's (those the program's server processes started aside).
    void NoteRunning() noexcept;
    // The class is served by a program of its own (LocalServer32), which a create starts.
    bool OwnProcess() const noexcept { return !m_image.empty(); }
    // After the create: takes the server's processes that were not running before it, and the
    // processes they started, as the program's. Any thread.
    void TakeNew() noexcept;
    // Ends every server process the program started, those found now included. Any thread.
    void EndAll() noexcept;

private:
    // Takes the processes the program's started, and with byProgram the new processes of the
    // server's program. The caller holds the record's lock.
    void TakeNewLocked(bool byProgram) noexcept;

    std::wstring m_image; // the server's program as registered; empty for none
    std::set<DWORD> m_before;
};

} // namespace dravenholt::com
