#pragma once

#include "DispatchObject.h"

namespace dravenholt::standin {

// Loads documents from file URLs. A file that does not exist fails as the office fails it. A
// file whose content starts with "wait N" keeps the office busy for N ms while it loads, as a
// document that takes long to load does.
class Desktop final : public DispatchObject {
public:
    Desktop();

protected:
    Value Answer(Access access, size_t member, const std::vector<Value>& arguments) override;
};

} // namespace dravenholt::standin
