#pragma once

#include "Variant.h"

#include <QString>
#include <QtGlobal>

#include <vector>

namespace dravenholt {

// An object of the office reached by member name. Names are matched without regard to case.
// Every call throws Failure with the office's own description when the office refuses it.
class AutomationObject {
public:
    AutomationObject() = default;
    virtual ~AutomationObject() = default;
    Q_DISABLE_COPY_MOVE(AutomationObject)

    // Each throws Failure when the object refuses the call, with the office's reason, or when
    // the office did not answer in time (OfficeTimedOut).
    virtual Variant Call(const QString& member, const std::vector<Variant>& arguments) = 0;
    virtual Variant Get(const QString& property) = 0;
    virtual void Set(const QString& property, const Variant& value) = 0;
};

} // namespace dravenholt
