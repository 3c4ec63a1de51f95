#pragma once

#include "platform/automation/AutomationObject.h"

namespace dravenholt {

class OfficeThread;

// An office object whose calls run on the office thread, each within its deadline. Objects in
// results come back wrapped the same way, and wrapped objects in arguments go in as the
// module's own.
class ThreadedObject final : public AutomationObject {
public:
    ThreadedObject(ObjectRef inner, OfficeThread& thread);

    Variant Call(const QString& member, const std::vector<Variant>& arguments) override;
    Variant Get(const QString& property) override;
    void Set(const QString& property, const Variant& value) override;

    // The module's objects in a result, wrapped; and wrapped objects, unwrapped for the module.
    static Variant Wrap(const Variant& value, OfficeThread& thread);
    static Variant Unwrap(const Variant& value);

private:
    ObjectRef m_inner;
    OfficeThread& m_thread;
};

} // namespace dravenholt
