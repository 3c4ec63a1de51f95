// The entry points COM calls in the stand-in's DLL.
#include "ClassFactory.h"
#include "Module.h"

#include <atomic>

namespace dravenholt::standin {

namespace {

std::atomic<long> objects{0};
std::atomic<long> locks{0};
ClassFactory factory(true);

} // namespace

void ObjectMade()
{
    ++objects;
}

void ObjectGone()
{
    --objects;
}

void LockModule(bool lock)
{
    lock ? ++locks : --locks;
}

} // namespace dravenholt::standin

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID classId, REFIID iid, void** object)
{
    using namespace dravenholt::standin;
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!IsEqualCLSID(classId, StandInClassId) && !IsEqualCLSID(classId, StandInRemoteClassId))
        return CLASS_E_CLASSNOTAVAILABLE;
    return factory.QueryInterface(iid, object);
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow()
{
    using namespace dravenholt::standin;
    return objects == 0 && locks == 0 ? S_OK : S_FALSE;
}
