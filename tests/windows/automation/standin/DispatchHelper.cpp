#include "DispatchHelper.h"

#include "Document.h"
#include "Frame.h"
#include "OfficeError.h"

namespace dravenholt::standin {

DispatchHelper::DispatchHelper()
    : DispatchObject(L"DispatchHelper", {L"executeDispatch"})
{
}

Value DispatchHelper::Answer(Access access, size_t, const std::vector<Value>& arguments)
{
    if (access != Access::Call)
        NoSuchAccess();
    RequireArguments(arguments, 5);
    const auto* frame = dynamic_cast<const Frame*>(DispatchObject::Of(arguments[0].ToObject()));
    if (!frame)
        throw OfficeError(L"com.sun.star.lang.IllegalArgumentException",
                          L"executeDispatch: not a frame");
    const std::wstring command = arguments[1].ToText();
    arguments[2].ToText();
    arguments[3].ToInt32();
    arguments[4].ToArray();
    // Other commands do nothing here; the office's result says nothing either way.
    if (command == L".uno:Print")
        frame->GetDocument().Print();
    return Value();
}

} // namespace dravenholt::standin
