#include "ComMessageFilter.h"

#include "ComApartment.h"

namespace dravenholt::com {

ComMessageFilter::ComMessageFilter(const ComApartment& apartment)
    : m_apartment(apartment)
{
}

HRESULT STDMETHODCALLTYPE ComMessageFilter::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IMessageFilter)) {
        *object = static_cast<IMessageFilter*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE ComMessageFilter::AddRef()
{
    return ++m_references;
}

ULONG STDMETHODCALLTYPE ComMessageFilter::Release()
{
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

DWORD STDMETHODCALLTYPE ComMessageFilter::HandleInComingCall(DWORD, HTASK, DWORD, INTERFACEINFO*)
{
    return SERVERCALL_ISHANDLED;
}

DWORD STDMETHODCALLTYPE ComMessageFilter::RetryRejectedCall(HTASK, DWORD, DWORD rejection)
{
    // An office that is starting, or busy with another caller, answers "retry later": the call
    // goes again shortly, until the program gives up on it (its deadline, or the window's
    // close). An office that refuses the call outright fails it.
    constexpr DWORD RetryAfterMs = 100;
    if (rejection == SERVERCALL_RETRYLATER && !m_apartment.CallGivenUp())
        return RetryAfterMs;
    return DWORD(-1);
}

DWORD STDMETHODCALLTYPE ComMessageFilter::MessagePending(HTASK, DWORD, DWORD)
{
    return m_apartment.CallGivenUp() ? PENDINGMSG_CANCELCALL : PENDINGMSG_WAITDEFPROCESS;
}

} // namespace dravenholt::com
