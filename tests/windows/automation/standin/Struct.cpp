/*
 * Keeps the four fields of a PropertyValue struct and answers reads and writes of them. Names,
 * types and values sit in parallel lists, so one member index serves all three. Writes through
 * Answer are converted to the field's type first, while SetField stores a value as it comes.
 */
#include "Struct.h"

#include "OfficeError.h"

namespace dravenholt::standin {

namespace {

const std::wstring propertyValue = L"com.sun.star.beans.PropertyValue";
const std::vector<std::wstring> propertyValueFields{L"Name", L"Handle", L"Value", L"State"};
// The type each field takes; VT_EMPTY takes any.
const std::vector<VARTYPE> propertyValueTypes{VT_BSTR, VT_I4, VT_EMPTY, VT_I4};

// Runs before the base class is constructed, so an unknown type throws before any field exists.
const std::vector<std::wstring>& Fields(const std::wstring& type)
{
    if (type != propertyValue)
        throw OfficeError(L"com.sun.star.uno.RuntimeException",
                          L"[automation bridge] Bridge_GetStruct: no struct type " + type);
    return propertyValueFields;
}

} // namespace

Struct::Struct(const std::wstring& type)
    : DispatchObject(L"PropertyValue", Fields(type))
    , m_fields{Value::Text(L""), Value::Int32(0), Value(), Value::Int32(0)}
{
}

size_t Struct::Index(const std::wstring& name) const
{
    // The match is exact, case included: "name" is not found.
    for (size_t i = 0; i < propertyValueFields.size(); ++i) {
        if (propertyValueFields[i] == name)
            return i;
    }
    throw OfficeError(DISP_E_MEMBERNOTFOUND);
}

const Value& Struct::Field(const std::wstring& name) const
{
    return m_fields[Index(name)];
}

void Struct::SetField(const std::wstring& name, Value value)
{
    m_fields[Index(name)] = std::move(value);
}

Value Struct::Answer(Access access, size_t member, const std::vector<Value>& arguments)
{
    switch (access) {
    case Access::Get:
        RequireArguments(arguments, 0);
        return m_fields[member];
    case Access::Set: {
        RequireArguments(arguments, 1);
        Value value = arguments.front();
        // Member 1 (Handle) set to a 16-bit 5 is stored as a 32-bit 5; member 2 (Value) is kept as
        // it came.
        if (const VARTYPE type = propertyValueTypes[member]; type != VT_EMPTY) {
            VARIANT converted;
            VariantInit(&converted);
            if (FAILED(VariantChangeType(&converted, const_cast<VARIANT*>(&value.Get()), 0, type)))
                throw OfficeError(DISP_E_TYPEMISMATCH);
            value = Value(converted);
            VariantClear(&converted);
        }
        // Reached only after a successful conversion, so a refused write leaves the old value.
        m_fields[member] = std::move(value);
        return Value();
    }
    case Access::Call:
        break;
    }
    NoSuchAccess();
}

} // namespace dravenholt::standin
