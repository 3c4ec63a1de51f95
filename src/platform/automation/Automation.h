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
    // A point between two documents, none of the program's open: the adapter may renew what
    // serves it there (an office that has grown too large) without anyone noticing.
    virtual void BetweenDocuments() noexcept {}
};

} // namespace dravenholt
