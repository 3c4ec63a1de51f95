#pragma once

#include <objbase.h>

#include <atomic>

namespace dravenholt::com {

class ComApartment;

// The office thread's message filter. While a call waits for the office, COM asks it what to do
// with each message that arrives; once the program has given up on the call's office, the
// answer is to cancel the call, which then fails at once with RPC_E_CALL_CANCELED (a call into
// the office's own process; a call into a server in the program's own apartment cannot be
// cancelled).
// COM objects end through Release, never through a pointer to their interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class ComMessageFilter final : public IMessageFilter {
public:
    explicit ComMessageFilter(const ComApartment& apartment);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    DWORD STDMETHODCALLTYPE HandleInComingCall(DWORD type, HTASK caller, DWORD tick,
                                               INTERFACEINFO* info) override;
    DWORD STDMETHODCALLTYPE RetryRejectedCall(HTASK callee, DWORD tick, DWORD rejection) override;
    DWORD STDMETHODCALLTYPE MessagePending(HTASK callee, DWORD tick, DWORD type) override;

private:
    ~ComMessageFilter() = default;

    std::atomic<ULONG> m_references{1};
    const ComApartment& m_apartment;
};
#pragma GCC diagnostic pop

} // namespace dravenholt::com
