#pragma once

#include "DispatchObject.h"

namespace dravenholt::standin {

// A struct of the office made by Bridge_GetStruct: its fields read back what was set, converted
// to the field's type as the office converts them. Only com.sun.star.beans.PropertyValue
// (Name, Handle, Value, State) is known.
class Struct final : public DispatchObject {
public:
    // Throws OfficeError for a type that is not a known struct.
    explicit Struct(const std::wstring& type);

    // The fields as the stand-in itself reads and writes them, without a call of the program.
    const Value& Field(const std::wstring& name) const;
    void SetField(const std::wstring& name, Value value);

protected:
    Value Answer(Access access, size_t member, const std::vector<Value>& arguments) override;

private:
    size_t Index(const std::wstring& name) const;

    std::vector<Value> m_fields;
};

} // namespace dravenholt::standin
