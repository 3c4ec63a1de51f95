#pragma once

#include <unknwn.h>

namespace dravenholt::standin {

// Makes the service manager for CoCreateInstance, and logs each one made. One factory serves the
// whole server: it is never deleted. In the DLL the references COM holds to it keep the DLL
// loaded; a process of its own is kept only by LockServer, as the class table COM keeps holds a
// reference for as long as the class is registered.
// COM objects end through Release, never through a pointer to their interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class ClassFactory final : public IClassFactory {
public:
    explicit ClassFactory(bool referencesLock)
        : m_referencesLock(referencesLock)
    {
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

private:
    bool m_referencesLock;
};
#pragma GCC diagnostic pop

} // namespace dravenholt::standin
