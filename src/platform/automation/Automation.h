#pragma once

#include "Variant.h"

#include <QString>

namespace dravenholt {

// Creates automation objects by class name, as "com.sun.star.ServiceManager".
class Automation {
public:
    virtual ~Automation() = default;

    // Throws Failure when no object of that class can be made.
    virtual ObjectRef CreateObject(const QString& className) = 0;
};

} // namespace dravenholt
