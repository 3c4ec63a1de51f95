#pragma once

#include "platform/automation/Variant.h"

#include <QString>

#include <vector>

namespace dravenholt {

class Automation;
class ErrorReport;

// The file URL the office loads a job list path from. Every character that means something
// in a URL ("%", "#", "?", blanks, non-ASCII) is percent-encoded, so the office opens exactly
// the file the list names.
QString DocumentUrl(const QString& path);

// The calls into the office for one file, each one numbered statement of the print run. A call
// on an object a failed step left unset fails as such a call does: "Object variable ... not set".
class OfficeCalls final {
public:
    OfficeCalls(Automation& automation, ErrorReport& report);

    // Builds a com.sun.star.beans.PropertyValue under its own trap (statements 100 to 108); no
    // object when it could not be made.
    ObjectRef MakePropertyValue(const Variant& name, const Variant& value);

    // The steps of one file, in the order the run takes them. Each throws Failure when its
    // office call fails, or when given an object that a failed step left unset.
    ObjectRef CreateServiceManager();
    static ObjectRef CreateDesktop(const ObjectRef& serviceManager);
    ObjectRef LoadHidden(const ObjectRef& desktop, const QString& path);
    static ObjectRef CreateDispatchHelper(const ObjectRef& serviceManager);
    static ObjectRef GetController(const ObjectRef& document);
    static ObjectRef GetFrame(const ObjectRef& document);
    ObjectRef MakeCopies();
    ObjectRef MakeCollate();
    // Prints the document on the named printer, and tells whether a request went out. A
    // document that did not load has no frame: nothing is requested then, and nothing reported.
    // Throws a printer error when the office cannot print on that printer, rather than print
    // on another.
    bool Print(const ObjectRef& dispatchHelper, const ObjectRef& document, const ObjectRef& frame,
               const std::vector<ObjectRef>& printArgs, const QString& printer);
    static void Close(const ObjectRef& document);

private:
    void ChoosePrinter(const ObjectRef& document, const QString& printer);

    Automation& m_automation;
    ErrorReport& m_report;
};

} // namespace dravenholt
