#pragma once

#include "platform/automation/Variant.h"

#include <QString>

#include <functional>

namespace dravenholt::testing {

// What a value holds, as tests compare it: "empty", "i16:1", "i32:7", "bool:true", "text:"a"",
// "[...]" for an array of values and "objects[...]" for one of objects, their elements joined by
// ", ". An object is "object", or "object(NAME)" with the name objectName gives it; none is
// "nothing".
QString DescribeVariant(const Variant& value,
                        const std::function<QString(const ObjectRef&)>& objectName = {});

} // namespace dravenholt::testing
