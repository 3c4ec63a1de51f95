#include "DispatchObject.h"

#include "CallLog.h"
#include "Module.h"
#include "OfficeError.h"

namespace dravenholt::standin {

namespace {

// Answered by stand-in objects only, with the object itself and no reference taken.
// {2E0B6A64-3C1F-4C79-9E2B-6D1C1A8E5F11}
constexpr IID StandInObjectId = {
    0x2e0b6a64, 0x3c1f, 0x4c79, {0x9e, 0x2b, 0x6d, 0x1c, 0x1a, 0x8e, 0x5f, 0x11}};

std::atomic<int> lastSerial{0};

std::wstring Line(const std::wstring& target, DispatchObject::Access access,
                  const std::wstring& member, const std::vector<Value>& arguments)
{
    std::wstring line = target + L"." + member;
    if (access == DispatchObject::Access::Set)
        return line + L" = " + (arguments.empty() ? std::wstring() : arguments.front().Render());
    if (access == DispatchObject::Access::Get)
        return line;
    line += L"(";
    for (size_t i = 0; i < arguments.size(); ++i)
        line += (i ? L", " : L"") + arguments[i].Render();
    return line + L")";
}

} // namespace

DispatchObject::DispatchObject(const std::wstring& kind, std::vector<std::wstring> members)
    : m_name(kind + L"#" + std::to_wstring(++lastSerial))
    , m_members(std::move(members))
{
    ObjectMade();
}

DispatchObject::~DispatchObject()
{
    ObjectGone();
}

DispatchObject* DispatchObject::Of(IUnknown* object)
{
    void* found = nullptr;
    if (!object || FAILED(object->QueryInterface(StandInObjectId, &found)))
        return nullptr;
    return static_cast<DispatchObject*>(found);
}

HRESULT STDMETHODCALLTYPE DispatchObject::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (IsEqualIID(iid, StandInObjectId)) {
        *object = this;
        return S_OK;
    }
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE DispatchObject::AddRef()
{
    return ++m_references;
}

ULONG STDMETHODCALLTYPE DispatchObject::Release()
{
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT STDMETHODCALLTYPE DispatchObject::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE DispatchObject::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info)
        *info = nullptr;
    return DISP_E_BADINDEX;
}

HRESULT STDMETHODCALLTYPE DispatchObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                                        DISPID* ids)
{
    if (!names || !ids)
        return E_POINTER;
    HRESULT result = S_OK;
    for (UINT i = 0; i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
        // Only the member itself has a name; the names of its arguments are unknown.
        for (size_t member = 0; i == 0 && member < m_members.size(); ++member) {
            if (CompareStringOrdinal(names[i], -1, m_members[member].c_str(), -1, TRUE) ==
                CSTR_EQUAL)
                ids[i] = DISPID(member + 1);
        }
        if (ids[i] == DISPID_UNKNOWN)
            result = DISP_E_UNKNOWNNAME;
    }
    return result;
}

HRESULT STDMETHODCALLTYPE DispatchObject::Invoke(DISPID id, REFIID, LCID, WORD flags,
                                                 DISPPARAMS* parameters, VARIANT* result,
                                                 EXCEPINFO* exception, UINT*)
{
    if (id < 1 || size_t(id) > m_members.size())
        return DISP_E_MEMBERNOTFOUND;
    if (!parameters)
        return E_POINTER;
    Access access = Access::Call;
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        if (parameters->cNamedArgs != 1 || parameters->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
            return DISP_E_PARAMNOTOPTIONAL;
        access = Access::Set;
    } else if (parameters->cNamedArgs != 0) {
        return DISP_E_NONAMEDARGS;
    } else if (!(flags & DISPATCH_METHOD)) {
        access = Access::Get;
    }
    try {
        // The caller lists the arguments last to first.
        std::vector<Value> arguments;
        for (UINT i = parameters->cArgs; i > 0; --i)
            arguments.emplace_back(parameters->rgvarg[i - 1]);
        const std::wstring& member = m_members[size_t(id - 1)];
        LogLine(Line(m_name, access, member, arguments));
        Value answer = Answer(access, size_t(id - 1), arguments);
        if (result)
            answer.MoveTo(result);
        return S_OK;
    } catch (const OfficeError& error) {
        if (error.Result() == DISP_E_EXCEPTION && exception) {
            // As the office's bridge fills it in.
            *exception = EXCEPINFO{};
            exception->wCode = 1001;
            exception->bstrSource = SysAllocString(L"[automation bridge] ");
            exception->bstrDescription = SysAllocString(error.Description().c_str());
        }
        return error.Result();
    } catch (...) {
        return E_UNEXPECTED;
    }
}

void NoSuchAccess()
{
    throw OfficeError(DISP_E_MEMBERNOTFOUND);
}

void RequireArguments(const std::vector<Value>& arguments, size_t count)
{
    if (arguments.size() != count)
        throw OfficeError(DISP_E_BADPARAMCOUNT);
}

} // namespace dravenholt::standin
