/*
 * Converts between Variant and VARIANT in both directions, recursing through arrays. ToCom writes
 * into an empty VARIANT and sets vt last, so a throw leaves it empty and the caller can clear it
 * like any other. FromCom reads a VARIANT without taking it over and hands session to the
 * ComObjects it makes; a kind it has no case for becomes Empty instead of a failure.
 */
#include "ComConversion.h"

#include "ComFailure.h"
#include "ComObject.h"
#include "ComVariant.h"
#include "platform/Failure.h"

namespace dravenholt::com {

namespace {

[[noreturn]] void Mismatch()
{
    throw Failure(FailureCode::TypeMismatch, QStringLiteral("Type mismatch"));
}

// The failure carries the HRESULT itself as its code, with the system's text for it.
void Check(HRESULT result)
{
    if (FAILED(result))
        throw Failure(qint32(result), SystemMessage(result));
}

// A SAFEARRAY of VARIANT holding the values, each converted as ToCom converts it.
SAFEARRAY* ToComArray(const std::vector<Variant>& values)
{
    // New elements start as VT_EMPTY, which ToCom needs of its target.
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, ULONG(values.size()));
    if (!array)
        Check(E_OUTOFMEMORY);
    VARIANT* elements = nullptr;
    if (const HRESULT accessed = SafeArrayAccessData(array, reinterpret_cast<void**>(&elements));
        FAILED(accessed)) {
        SafeArrayDestroy(array);
        Check(accessed);
    }
    try {
        for (size_t i = 0; i < values.size(); ++i)
            ToCom(values[i], elements[i]);
    } catch (...) {
        // Destroying the array clears the elements made so far.
        SafeArrayUnaccessData(array);
        // Possible only once access has ended: a locked array refuses to be destroyed.
        SafeArrayDestroy(array);
        throw;
    }
    SafeArrayUnaccessData(array);
    return array;
}

Variant FromComArray(SAFEARRAY* array, const std::shared_ptr<ComSession>& session)
{
    // Null and arrays of several dimensions read as Empty, not as a VariantArray without elements.
    if (!array || SafeArrayGetDim(array) != 1)
        return {};
    LONG lower = 0;
    LONG upper = -1;
    Check(SafeArrayGetLBound(array, 1, &lower));
    Check(SafeArrayGetUBound(array, 1, &upper));
    VARTYPE type = VT_EMPTY;
    Check(SafeArrayGetVartype(array, &type));
    std::vector<Variant> values;
    // Both bounds are inclusive: 1 and 3 give three elements, while 0 and -1 give none.
    for (LONG i = lower; i <= upper; ++i) {
        ComVariant element;
        if (type == VT_VARIANT) {
            Check(SafeArrayGetElement(array, &i, element.Out()));
        } else {
            // An element of a plain type comes as the value of a VARIANT of that type.
            if (SafeArrayGetElemsize(array) > sizeof(LONGLONG))
                return {};
            // The union's members share one address, so the bytes land where FromCom reads them:
            // an element of a VT_I4 array writes 4 bytes, read as lVal. llVal has room for 8,
            // which is why an array of 16-byte DECIMALs was given up as a whole above. vt is set
            // after the copy, so a failed copy leaves a VT_EMPTY that owns nothing.
            VARIANT* out = element.Out();
            Check(SafeArrayGetElement(array, &i, &out->llVal));
            out->vt = type;
        }
        values.push_back(FromCom(element.Get(), session));
    }
    return Variant::FromVariants(std::move(values));
}

} // namespace

void ToCom(const Variant& value, VARIANT& out)
{
    switch (value.GetKind()) {
    case Variant::Kind::Empty:
        out.vt = VT_EMPTY;
        return;
    case Variant::Kind::Int16:
        out.iVal = value.ToInt16();
        out.vt = VT_I2;
        return;
    case Variant::Kind::Int32:
        out.lVal = value.ToInt32();
        out.vt = VT_I4;
        return;
    case Variant::Kind::Bool:
        // COM's true is -1, all bits set, not 1.
        out.boolVal = value.ToBool() ? VARIANT_TRUE : VARIANT_FALSE;
        out.vt = VT_BOOL;
        return;
    case Variant::Kind::Text: {
        const QString text = value.ToText();
        // The length is passed along, so text after an embedded null character is kept.
        out.bstrVal =
            SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.utf16()), UINT(text.size()));
        if (!out.bstrVal)
            Check(E_OUTOFMEMORY);
        out.vt = VT_BSTR;
        return;
    }
    case Variant::Kind::Object: {
        const ObjectRef object = value.ToObject();
        IDispatch* dispatch = nullptr;
        if (object) {
            const auto* comObject = dynamic_cast<const ComObject*>(object.get());
            if (!comObject)
                Mismatch();
            dispatch = comObject->Dispatch();
            // The VARIANT needs a reference of its own, because VariantClear will release one. A
            // null object goes as VT_DISPATCH with a null pointer, which is distinct from
            // VT_EMPTY.
            dispatch->AddRef();
        }
        out.pdispVal = dispatch;
        out.vt = VT_DISPATCH;
        return;
    }
    case Variant::Kind::VariantArray:
        out.parray = ToComArray(value.ToVariants());
        out.vt = VT_ARRAY | VT_VARIANT;
        return;
    case Variant::Kind::ObjectArray: {
        std::vector<Variant> objects;
        for (const ObjectRef& object : value.ToObjects())
            objects.push_back(Variant::FromObject(object));
        out.parray = ToComArray(objects);
        out.vt = VT_ARRAY | VT_VARIANT;
        return;
    }
    }
    Mismatch();
}

Variant FromCom(const VARIANT& value, const std::shared_ptr<ComSession>& session)
{
    // Tested before VT_ARRAY, since an array passed by reference has both bits set and holds a
    // pointer to the array pointer. VariantCopyInd leaves no VT_BYREF, so this recurses once.
    if (value.vt & VT_BYREF) {
        ComVariant referenced;
        // MinGW declares the source without const; it is only read.
        Check(VariantCopyInd(referenced.Out(), const_cast<VARIANT*>(&value)));
        return FromCom(referenced.Get(), session);
    }
    if (value.vt & VT_ARRAY)
        return FromComArray(value.parray, session);
    switch (value.vt) {
    case VT_I1:
        return Variant::FromInt16(value.cVal);
    case VT_UI1:
        return Variant::FromInt16(value.bVal);
    case VT_I2:
        return Variant::FromInt16(value.iVal);
    case VT_UI2:
        // A VT_UI2 of 40000 would not fit Int16, which ends at 32767; a VT_UI1 ends at 255 and
        // does.
        return Variant::FromInt32(value.uiVal);
    case VT_I4:
        return Variant::FromInt32(value.lVal);
    case VT_INT:
        return Variant::FromInt32(value.intVal);
    case VT_BOOL:
        return Variant::FromBool(value.boolVal != VARIANT_FALSE);
    case VT_BSTR:
        return Variant::FromText(
            value.bstrVal ? QString::fromWCharArray(value.bstrVal, int(SysStringLen(value.bstrVal)))
                          : QString());
    case VT_DISPATCH:
        if (!value.pdispVal)
            return Variant::FromObject(nullptr);
        return Variant::FromObject(std::make_shared<ComObject>(value.pdispVal, session));
    case VT_UNKNOWN: {
        if (!value.punkVal)
            return Variant::FromObject(nullptr);
        IDispatch* dispatch = nullptr;
        if (FAILED(
                value.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
            return {};
        const auto object = std::make_shared<ComObject>(dispatch, session);
        // Gives back the reference QueryInterface added; the one in value stays with value's
        // owner.
        dispatch->Release();
        return Variant::FromObject(object);
    }
    default:
        return {};
    }
}

} // namespace dravenholt::com
