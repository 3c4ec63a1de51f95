#pragma once

#include "platform/automation/Variant.h"

#include <QString>

#include <vector>

namespace dravenholt {

// One late-bound call as the program made it: target, member as written, arguments as sent.
struct RecordedCall {
    QString object;
    QString kind; // "call", "get", "set", "create"
    QString member;
    std::vector<Variant> arguments;
};

} // namespace dravenholt
