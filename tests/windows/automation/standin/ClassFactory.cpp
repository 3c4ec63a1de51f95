#include "ClassFactory.h"

#include "CallLog.h"
#include "Module.h"
#include "ServiceManager.h"

namespace dravenholt::standin {

HRESULT STDMETHODCALLTYPE ClassFactory::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
        *object = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// References to the factory are what COM holds while the DLL is in use; they count as locks.
ULONG STDMETHODCALLTYPE ClassFactory::AddRef()
{
    if (m_referencesLock)
        LockModule(true);
    return 2;
}

ULONG STDMETHODCALLTYPE ClassFactory::Release()
{
    if (m_referencesLock)
        LockModule(false);
    return 1;
}

HRESULT STDMETHODCALLTYPE ClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    auto* made = new ServiceManager;
    LogLine(L"create " + made->Name());
    const HRESULT result = made->QueryInterface(iid, object);
    made->Release();
    return result;
}

HRESULT STDMETHODCALLTYPE ClassFactory::LockServer(BOOL lock)
{
    LockModule(lock != FALSE);
    return S_OK;
}

} // namespace dravenholt::standin
