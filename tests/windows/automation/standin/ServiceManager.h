#pragma once

#include "DispatchObject.h"

namespace dravenholt::standin {

// What CreateObject("com.sun.star.ServiceManager") gives: makes structs and the services the
// program asks for. An unknown service is no object, as the office answers.
class ServiceManager final : public DispatchObject {
public:
    ServiceManager();

protected:
    Value Answer(Access access, size_t member, const std::vector<Value>& arguments) override;
};

} // namespace dravenholt::standin
