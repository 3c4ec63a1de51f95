#pragma once

#include "DispatchObject.h"

namespace dravenholt::standin {

// Executes commands on a frame; ".uno:Print" prints the frame's document.
class DispatchHelper final : public DispatchObject {
public:
    DispatchHelper();

protected:
    Value Answer(Access access, size_t member, const std::vector<Value>& arguments) override;
};

} // namespace dravenholt::standin
