#pragma once

#include "platform/automation/Variant.h"

#include <oaidl.h>

#include <memory>

namespace dravenholt::com {

class ComSession;

// A program value as COM carries it: Int16 VT_I2, Int32 VT_I4, Bool VT_BOOL, Text VT_BSTR,
// Object VT_DISPATCH (empty for none), both arrays a SAFEARRAY of VARIANT. out must be empty;
// what it receives is the caller's to clear. Throws Failure for an object that is not one of
// this adapter's, or one of an office the program gave up on.
void ToCom(const Variant& value, VARIANT& out);

// A value COM gave back, as the program reads it: references followed, VT_UI1 and VT_I1 as
// Int16, VT_UI2 and VT_INT as Int32, an object (of session) or none, an array of one dimension
// as a VariantArray. Kinds the program never reads back (floating point, dates, currency) stay
// empty, as they do from the office's other bridge.
Variant FromCom(const VARIANT& value, const std::shared_ptr<ComSession>& session);

} // namespace dravenholt::com
