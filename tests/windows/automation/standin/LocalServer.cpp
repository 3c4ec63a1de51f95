// The stand-in as the office a Windows user has: a process of its own that COM starts on the
// first create (LocalServer32), reached through COM's marshalling. Like a starting office it
// answers "busy" to every call for its first DRAVENHOLT_STANDIN_BUSY_MS milliseconds (default
// 2000), and it ends once nothing of it is held any more. An office slow to come up registers
// its class only DRAVENHOLT_STANDIN_REGISTER_AFTER_MS milliseconds after its start; one that
// cannot start (DRAVENHOLT_STANDIN_END_AT_START) ends before it registers. It serves the first
// class whose {CLSID} is given on its command line, else StandInClassId, to every create as an
// office does, or with /single-use to one create only, so that the next starts a new process: wine
// keeps the class of a server process that was ended from outside registered, and answers no later
// create until its session ends.
#include "CallLog.h"
#include "ClassFactory.h"
#include "Module.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include <windows.h>

#include <shellapi.h>

namespace dravenholt::standin {

namespace {

std::atomic<long> objects{0};
std::atomic<long> locks{0};
DWORD mainThread = 0;
ClassFactory factory(false);

void EndWhenUnused()
{
    if (objects == 0 && locks == 0)
        PostThreadMessageW(mainThread, WM_QUIT, 0, 0);
}

// Every call is refused as "busy, retry later" until the office has started. COM's interfaces
// have no virtual destructor: COM releases, never deletes.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class StartingOffice final : public IMessageFilter {
public:
    explicit StartingOffice(DWORD busyMs)
        : m_readyAt(GetTickCount64() + busyMs)
    {
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IMessageFilter)) {
            *object = static_cast<IMessageFilter*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    DWORD STDMETHODCALLTYPE HandleInComingCall(DWORD, HTASK, DWORD, LPINTERFACEINFO) override
    {
        if (GetTickCount64() >= m_readyAt)
            return SERVERCALL_ISHANDLED;
        LogLine(L"busy: retry later");
        return SERVERCALL_RETRYLATER;
    }
    DWORD STDMETHODCALLTYPE RetryRejectedCall(HTASK, DWORD, DWORD) override { return DWORD(-1); }
    DWORD STDMETHODCALLTYPE MessagePending(HTASK, DWORD, DWORD) override
    {
        return PENDINGMSG_WAITDEFPROCESS;
    }

private:
    ULONGLONG m_readyAt;
};
#pragma GCC diagnostic pop

CLSID ServedClass()
{
    CLSID served = StandInClassId;
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; arguments && i < count; ++i) {
        if (arguments[i][0] == L'{' && SUCCEEDED(CLSIDFromString(arguments[i], &served)))
            break;
    }
    LocalFree(arguments);
    return served;
}

bool SingleUse()
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    bool single = false;
    for (int i = 1; arguments && i < count; ++i)
        single = single || wcscmp(arguments[i], L"/single-use") == 0;
    LocalFree(arguments);
    return single;
}

DWORD Milliseconds(const char* variable, DWORD otherwise)
{
    const char* text = std::getenv(variable);
    return text ? DWORD(std::strtoul(text, nullptr, 10)) : otherwise;
}

} // namespace

void ObjectMade()
{
    ++objects;
}

void ObjectGone()
{
    --objects;
    EndWhenUnused();
}

void LockModule(bool lock)
{
    lock ? ++locks : --locks;
    if (!lock)
        EndWhenUnused();
}

} // namespace dravenholt::standin

int main()
{
    using namespace dravenholt::standin;
    mainThread = GetCurrentThreadId();
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return 1;
    if (std::getenv("DRAVENHOLT_STANDIN_END_AT_START")) {
        LogLine(L"office process ended before it registered");
        CoUninitialize();
        return 3;
    }
    StartingOffice filter(Milliseconds("DRAVENHOLT_STANDIN_BUSY_MS", 2000));
    IMessageFilter* previous = nullptr;
    CoRegisterMessageFilter(&filter, &previous);
    if (const DWORD late = Milliseconds("DRAVENHOLT_STANDIN_REGISTER_AFTER_MS", 0)) {
        LogLine(L"office process starting slowly");
        Sleep(late);
    }
    DWORD registration = 0;
    if (const HRESULT registered = CoRegisterClassObject(
            ServedClass(), &factory, CLSCTX_LOCAL_SERVER,
            SingleUse() ? REGCLS_SINGLEUSE : REGCLS_MULTIPLEUSE, &registration);
        FAILED(registered)) {
        // For the test that finds no office: how far its start came.
        wchar_t code[16];
        swprintf(code, std::size(code), L"%08lx", static_cast<unsigned long>(registered));
        LogLine(L"office process could not register its class: 0x" + std::wstring(code));
        CoUninitialize();
        return 1;
    }
    // Once COM can reach it.
    LogLine(L"office process started");
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    CoRevokeClassObject(registration);
    CoRegisterMessageFilter(previous, nullptr);
    LogLine(L"office process ended");
    CoUninitialize();
    return 0;
}
