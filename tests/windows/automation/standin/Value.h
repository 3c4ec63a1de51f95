#pragma once

#include <oaidl.h>

#include <string>
#include <vector>

namespace dravenholt::standin {

// A VARIANT the stand-in owns: copies are deep (strings copied, objects referenced again), and
// the destructor clears it.
class Value final {
public:
    Value();
    // A copy of what a caller handed in; references are followed.
    explicit Value(const VARIANT& from);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(Value other) noexcept;
    ~Value();

    static Value Text(const std::wstring& text);
    static Value Int16(short number);
    static Value Int32(long number);
    static Value Bool(bool value);
    // Takes a reference of its own to the object, which may be null.
    static Value Object(IDispatch* object);
    static Value Array(const std::vector<Value>& elements);

    VARTYPE Type() const { return m_variant.vt; }
    const VARIANT& Get() const { return m_variant; }
    // Hands the value over to the caller's VARIANT, which must be cleared.
    void MoveTo(VARIANT* to);

    // Each throws OfficeError (DISP_E_TYPEMISMATCH) when the value cannot be read as asked.
    std::wstring ToText() const;
    long ToInt32() const;
    bool ToBool() const;
    IDispatch* ToObject() const; // no reference of its own
    std::vector<Value> ToArray() const;

    // The value as the log shows it: "i16:0", "i32:5", "bool:true", "text:"...", the
    // stand-in object's name, "nothing", "[a, b]", "empty".
    std::wstring Render() const;

private:
    VARIANT m_variant;
};

} // namespace dravenholt::standin
