#include "ServiceManager.h"

#include "Desktop.h"
#include "DispatchHelper.h"
#include "Struct.h"

namespace dravenholt::standin {

namespace {

enum Member : size_t { BridgeGetStruct, CreateInstance };

// Hands the new object over to a value, which holds the only reference then.
Value Handed(DispatchObject* object)
{
    Value value = Value::Object(object);
    object->Release();
    return value;
}

} // namespace

ServiceManager::ServiceManager()
    : DispatchObject(L"ServiceManager", {L"Bridge_GetStruct", L"createInstance"})
{
}

Value ServiceManager::Answer(Access access, size_t member, const std::vector<Value>& arguments)
{
    if (access != Access::Call)
        NoSuchAccess();
    RequireArguments(arguments, 1);
    const std::wstring name = arguments.front().ToText();
    if (member == BridgeGetStruct)
        return Handed(new Struct(name));
    if (name == L"com.sun.star.frame.Desktop")
        return Handed(new Desktop);
    if (name == L"com.sun.star.frame.DispatchHelper")
        return Handed(new DispatchHelper);
    return Value::Object(nullptr);
}

} // namespace dravenholt::standin
