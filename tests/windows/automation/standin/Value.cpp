/*
 * Owns one VARIANT and wraps the system calls that build, copy, read and release it, reporting
 * failed copies and allocations as OfficeError. The factories set the type tag and payload
 * together, the To methods read the payload back by its tag, and Render turns both into log text.
 * Each Value holds its own string, array or object reference until it is destroyed, assigned over
 * or moved from.
 */
#include "Value.h"

#include "DispatchObject.h"
#include "OfficeError.h"

#include <utility>

namespace dravenholt::standin {

namespace {

void Check(HRESULT result)
{
    if (FAILED(result))
        throw OfficeError(result);
}

} // namespace

Value::Value()
{
    VariantInit(&m_variant);
}

// Value() runs first because VariantCopyInd clears its target before writing, and clearing an
// uninitialised VARIANT could release a stray pointer.
Value::Value(const VARIANT& from)
    : Value()
{
    // MinGW declares the source without const; it is only read.
    Check(VariantCopyInd(&m_variant, const_cast<VARIANT*>(&from)));
}

Value::Value(const Value& other)
    : Value()
{
    Check(VariantCopy(&m_variant, const_cast<VARIANT*>(&other.m_variant)));
}

// Takes the payload over without copying it; emptying the source keeps the two destructors from
// freeing it twice.
Value::Value(Value&& other) noexcept
    : m_variant(other.m_variant)
{
    VariantInit(&other.m_variant);
}

// The parameter is already a copy or a moved value, so a copy that fails throws before this object
// changes. After the swap, the parameter's destructor clears the old content.
Value& Value::operator=(Value other) noexcept
{
    std::swap(m_variant, other.m_variant);
    return *this;
}

Value::~Value()
{
    VariantClear(&m_variant);
}

Value Value::Text(const std::wstring& text)
{
    Value value;
    // The tag is set only once the string exists; until then the value counts as empty and its
    // destructor frees nothing.
    value.m_variant.bstrVal = SysAllocStringLen(text.data(), UINT(text.size()));
    if (!value.m_variant.bstrVal)
        throw OfficeError(E_OUTOFMEMORY);
    value.m_variant.vt = VT_BSTR;
    return value;
}

Value Value::Int16(short number)
{
    Value value;
    value.m_variant.vt = VT_I2;
    value.m_variant.iVal = number;
    return value;
}

Value Value::Int32(long number)
{
    Value value;
    value.m_variant.vt = VT_I4;
    value.m_variant.lVal = number;
    return value;
}

Value Value::Bool(bool truth)
{
    Value value;
    value.m_variant.vt = VT_BOOL;
    value.m_variant.boolVal = truth ? VARIANT_TRUE : VARIANT_FALSE;
    return value;
}

// A null object still gets VT_DISPATCH, so Render shows "nothing" and not "empty".
Value Value::Object(IDispatch* object)
{
    Value value;
    value.m_variant.vt = VT_DISPATCH;
    value.m_variant.pdispVal = object;
    if (object)
        object->AddRef();
    return value;
}

Value Value::Array(const std::vector<Value>& elements)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, ULONG(elements.size()));
    if (!array)
        throw OfficeError(E_OUTOFMEMORY);
    for (LONG i = 0; i < LONG(elements.size()); ++i) {
        // Copies the element into the array.
        const HRESULT result =
            SafeArrayPutElement(array, &i, const_cast<VARIANT*>(&elements[size_t(i)].m_variant));
        if (FAILED(result)) {
            // No Value owns the array yet, so it is destroyed here, along with the elements copied
            // so far.
            SafeArrayDestroy(array);
            throw OfficeError(result);
        }
    }
    Value value;
    value.m_variant.vt = VT_ARRAY | VT_VARIANT;
    value.m_variant.parray = array;
    return value;
}

void Value::MoveTo(VARIANT* to)
{
    *to = m_variant;
    // Without this the destructor would release what the caller now owns.
    VariantInit(&m_variant);
}

std::wstring Value::ToText() const
{
    if (m_variant.vt != VT_BSTR)
        throw OfficeError(DISP_E_TYPEMISMATCH);
    return std::wstring(m_variant.bstrVal, SysStringLen(m_variant.bstrVal));
}

// Widens a 16-bit number but converts nothing else: a boolean or the text "5" throws.
long Value::ToInt32() const
{
    switch (m_variant.vt) {
    case VT_I2:
        return m_variant.iVal;
    case VT_I4:
        return m_variant.lVal;
    default:
        throw OfficeError(DISP_E_TYPEMISMATCH);
    }
}

bool Value::ToBool() const
{
    if (m_variant.vt != VT_BOOL)
        throw OfficeError(DISP_E_TYPEMISMATCH);
    return m_variant.boolVal != VARIANT_FALSE;
}

IDispatch* Value::ToObject() const
{
    if (m_variant.vt != VT_DISPATCH)
        throw OfficeError(DISP_E_TYPEMISMATCH);
    return m_variant.pdispVal;
}

std::vector<Value> Value::ToArray() const
{
    if (m_variant.vt != (VT_ARRAY | VT_VARIANT) || SafeArrayGetDim(m_variant.parray) != 1)
        throw OfficeError(DISP_E_TYPEMISMATCH);
    LONG lower = 0;
    // An empty array from Array() has bounds 0 and -1, so the loop does not run.
    LONG upper = -1;
    SafeArrayGetLBound(m_variant.parray, 1, &lower);
    SafeArrayGetUBound(m_variant.parray, 1, &upper);
    std::vector<Value> elements;
    for (LONG i = lower; i <= upper; ++i) {
        Value element;
        Check(SafeArrayGetElement(m_variant.parray, &i, &element.m_variant));
        elements.push_back(std::move(element));
    }
    return elements;
}

std::wstring Value::Render() const
{
    switch (m_variant.vt) {
    case VT_EMPTY:
        return L"empty";
    case VT_NULL:
        return L"null";
    case VT_I2:
        return L"i16:" + std::to_wstring(m_variant.iVal);
    case VT_I4:
        return L"i32:" + std::to_wstring(m_variant.lVal);
    case VT_BOOL:
        return m_variant.boolVal != VARIANT_FALSE ? L"bool:true" : L"bool:false";
    case VT_BSTR:
        return L"text:\"" + ToText() + L"\"";
    case VT_DISPATCH: {
        if (!m_variant.pdispVal)
            return L"nothing";
        const DispatchObject* object = DispatchObject::Of(m_variant.pdispVal);
        return object ? object->Name() : std::wstring(L"foreign object");
    }
    case VT_ARRAY | VT_VARIANT: {
        std::wstring text = L"[";
        const std::vector<Value> elements = ToArray();
        // Nested arrays recurse: a 16-bit 1 beside an array holding a 32-bit 7 gives "[i16:1,
        // [i32:7]]".
        for (size_t i = 0; i < elements.size(); ++i)
            text += (i ? L", " : L"") + elements[i].Render();
        return text + L"]";
    }
    default:
        return L"vt:" + std::to_wstring(m_variant.vt);
    }
}

} // namespace dravenholt::standin
