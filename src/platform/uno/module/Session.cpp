#include "Session.h"

#include "Strings.h"
#include "UnoObject.h"
#include "platform/Failure.h"

#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/WrappedTargetException.hpp>
#include <com/sun/star/lang/WrappedTargetRuntimeException.hpp>
#include <com/sun/star/reflection/InvocationTargetException.hpp>
#include <com/sun/star/reflection/theCoreReflection.hpp>
#include <com/sun/star/script/Converter.hpp>
#include <com/sun/star/uno/Sequence.hxx>
#include <cppuhelper/exc_hlp.hxx>

namespace dravenholt::uno {

using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;

void ThrowOfficeFailure(const Office& office)
{
    const auto isDisposed = [](const css::uno::Any& exception) {
        return exception.isExtractableTo(cppu::UnoType<css::lang::DisposedException>::get());
    };
    // The office's own exception sits inside the wrappers of the invocation layer.
    css::uno::Any caught = cppu::getCaughtException();
    bool disposed = isDisposed(caught);
    for (int depth = 0; depth < 8; ++depth) {
        css::reflection::InvocationTargetException invocation;
        css::lang::WrappedTargetException wrapped;
        css::lang::WrappedTargetRuntimeException wrappedRuntime;
        css::uno::Any inner;
        if (caught >>= invocation)
            inner = invocation.TargetException;
        else if (caught >>= wrapped)
            inner = wrapped.TargetException;
        else if (caught >>= wrappedRuntime)
            inner = wrappedRuntime.TargetException;
        css::uno::Exception cause;
        if (!inner.hasValue() || !(inner >>= cause) || cause.Message.isEmpty())
            break;
        caught = inner;
        disposed = disposed || isDisposed(caught);
    }
    // An office that went away under a call (the system ended it for memory, it crashed) breaks
    // its connection ("Binary URP bridge disposed during call"), and its objects then refuse
    // every call in texts of their own: what the call met is the office's end. Its process
    // ends a moment after its connection.
    constexpr int exitMs = 2000;
    if (office.Ended(disposed ? exitMs : 0))
        throw Failure(FailureCode::OfficeEnded, QStringLiteral("the office ended unexpectedly"));
    css::uno::Exception error;
    caught >>= error;
    throw Failure(FailureCode::AutomationError, FromUno(error.Message));
}

Session::Session(const UnoOptions& options)
    : m_office(options)
{
    const auto local = m_office.Local();
    m_invocations.set(local->getServiceManager()->createInstanceWithContext(
                          ToUno(QStringLiteral("com.sun.star.script.Invocation")), local),
                      css::uno::UNO_QUERY_THROW);
    m_converter = css::script::Converter::create(local);
    m_reflection = css::reflection::theCoreReflection::get(local);
}

Reference<css::script::XInvocation2> Session::Invocation(const Any& target)
{
    // The invocation service is a factory of its own; its objects are made only this way.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    return Reference<css::script::XInvocation2>(
        m_invocations->createInstanceWithArguments(css::uno::Sequence<Any>(&target, 1)),
        css::uno::UNO_QUERY_THROW);
#pragma GCC diagnostic pop
}

Any Session::Convert(const Any& value, const css::uno::Type& type)
{
    if (type.getTypeClass() == css::uno::TypeClass_ANY || value.getValueType() == type)
        return value;
    return m_converter->convertTo(value, type);
}

ObjectRef Session::MakeStruct(const QString& typeName)
{
    const Reference<css::reflection::XIdlClass> type = m_reflection->forName(ToUno(typeName));
    if (!type.is() || (type->getTypeClass() != css::uno::TypeClass_STRUCT &&
                       type->getTypeClass() != css::uno::TypeClass_EXCEPTION))
        throw Failure(FailureCode::AutomationError,
                      QStringLiteral("Unknown struct type: %1").arg(typeName));
    Any value;
    type->createObject(value);
    return std::make_shared<UnoStruct>(shared_from_this(), type, value);
}

Any Session::ToAny(const Variant& value)
{
    switch (value.GetKind()) {
    case Variant::Kind::Empty:
        return Any();
    case Variant::Kind::Int16:
        return Any(sal_Int16(value.ToInt16()));
    case Variant::Kind::Int32:
        return Any(sal_Int32(value.ToInt32()));
    case Variant::Kind::Bool:
        return Any(bool(value.ToBool()));
    case Variant::Kind::Text:
        return Any(ToUno(value.ToText()));
    case Variant::Kind::Object: {
        const ObjectRef object = value.ToObject();
        if (!object)
            return Any(Reference<css::uno::XInterface>());
        if (const auto* unoObject = dynamic_cast<const UnoObject*>(object.get()))
            return Any(unoObject->Target());
        if (const auto* unoStruct = dynamic_cast<const UnoStruct*>(object.get()))
            return unoStruct->Value();
        throw Failure(FailureCode::TypeMismatch, QStringLiteral("Type mismatch"));
    }
    case Variant::Kind::VariantArray: {
        const auto& values = value.ToVariants();
        css::uno::Sequence<Any> sequence(sal_Int32(values.size()));
        for (sal_Int32 i = 0; i < sequence.getLength(); ++i)
            sequence.getArray()[i] = ToAny(values[size_t(i)]);
        return Any(sequence);
    }
    case Variant::Kind::ObjectArray: {
        const auto& objects = value.ToObjects();
        css::uno::Sequence<Any> sequence(sal_Int32(objects.size()));
        for (sal_Int32 i = 0; i < sequence.getLength(); ++i)
            sequence.getArray()[i] = ToAny(Variant::FromObject(objects[size_t(i)]));
        return Any(sequence);
    }
    }
    return Any();
}

Variant Session::FromAny(const Any& value)
{
    switch (value.getValueTypeClass()) {
    case css::uno::TypeClass_BOOLEAN:
        return Variant::FromBool(*static_cast<const sal_Bool*>(value.getValue()));
    case css::uno::TypeClass_BYTE:
    case css::uno::TypeClass_SHORT: {
        sal_Int16 number = 0;
        value >>= number;
        return Variant::FromInt16(number);
    }
    case css::uno::TypeClass_UNSIGNED_SHORT:
    case css::uno::TypeClass_LONG: {
        sal_Int32 number = 0;
        value >>= number;
        return Variant::FromInt32(number);
    }
    case css::uno::TypeClass_STRING:
        return Variant::FromText(FromUno(*static_cast<const rtl::OUString*>(value.getValue())));
    case css::uno::TypeClass_INTERFACE: {
        Reference<css::uno::XInterface> target;
        value >>= target;
        if (!target.is())
            return Variant::FromObject(nullptr);
        return Variant::FromObject(std::make_shared<UnoObject>(shared_from_this(), target));
    }
    case css::uno::TypeClass_STRUCT:
        return Variant::FromObject(std::make_shared<UnoStruct>(
            shared_from_this(), m_reflection->forName(value.getValueTypeName()), value));
    case css::uno::TypeClass_SEQUENCE: {
        const Any elements =
            m_converter->convertTo(value, cppu::UnoType<css::uno::Sequence<Any>>::get());
        css::uno::Sequence<Any> sequence;
        elements >>= sequence;
        std::vector<Variant> values;
        for (const Any& element : std::as_const(sequence))
            values.push_back(FromAny(element));
        return Variant::FromVariants(std::move(values));
    }
    default:
        // Kinds the program never reads back (floating point, enums, types) stay unread.
        return Variant();
    }
}

} // namespace dravenholt::uno
