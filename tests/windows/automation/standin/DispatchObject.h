#pragma once

#include "Value.h"

#include <oaidl.h>

#include <atomic>
#include <string>
#include <vector>

namespace dravenholt::standin {

// An office object reached by name: IDispatch written out by hand. Member names are matched
// without regard to case, as the office's bridge matches them, and every call is logged (object,
// member as the office spells it, arguments) before it is answered.
// COM objects end through Release, never through a pointer to their interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class DispatchObject : public IDispatch {
public:
    enum class Access { Call, Get, Set };

    // kind names the object in the log, with a serial number: "Desktop#3".
    DispatchObject(const std::wstring& kind, std::vector<std::wstring> members);
    virtual ~DispatchObject();
    DispatchObject(const DispatchObject&) = delete;
    DispatchObject& operator=(const DispatchObject&) = delete;

    const std::wstring& Name() const { return m_name; }
    // The stand-in object behind an interface a caller handed in, or null for any other.
    static DispatchObject* Of(IUnknown* object);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override;

protected:
    // Answers one access to the member of that index (in the order given to the constructor).
    // Throws OfficeError for what the office refuses.
    virtual Value Answer(Access access, size_t member, const std::vector<Value>& arguments) = 0;

private:
    std::atomic<ULONG> m_references{1};
    std::wstring m_name;
    std::vector<std::wstring> m_members;
};
#pragma GCC diagnostic pop

// The refusal of a member that cannot be accessed that way, and of a wrong argument count.
[[noreturn]] void NoSuchAccess();
void RequireArguments(const std::vector<Value>& arguments, size_t count);

} // namespace dravenholt::standin
