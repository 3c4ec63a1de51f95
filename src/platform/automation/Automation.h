#pragma once

#include "Variant.h"

#include <QString>
#include <QtGlobal>

namespace dravenholt {

// Creates automation objects by class name, as "com.sun.star.ServiceManager".
class Automation {
public:
    Automation() = default;
    virtual ~Automation() = default;
    Q_DISABLE_COPY_MOVE(Automation)

    // Throws Failure when no object of that class can be made.
    virtual ObjectRef CreateObject(const QString& className) = 0;
};

} // namespace dravenholt
