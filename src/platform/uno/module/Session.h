#pragma once

#include "Office.h"
#include "platform/automation/Variant.h"

#include <com/sun/star/lang/XSingleServiceFactory.hpp>
#include <com/sun/star/reflection/XIdlReflection.hpp>
#include <com/sun/star/script/XInvocation2.hpp>
#include <com/sun/star/script/XTypeConverter.hpp>
#include <com/sun/star/uno/Any.hxx>

#include <memory>

namespace dravenholt::uno {

// What every object of the adapter shares: the local services that do the late binding, which
// run in this process so that an unknown member name never reaches the office's bridge.
class Session final : public std::enable_shared_from_this<Session> {
public:
    explicit Session(const UnoOptions& options);

    Office& GetOffice() { return m_office; }
    const Office& GetOffice() const { return m_office; }

    css::uno::Reference<css::script::XInvocation2> Invocation(const css::uno::Any& target);
    css::uno::Any Convert(const css::uno::Any& value, const css::uno::Type& type);
    ObjectRef MakeStruct(const QString& typeName);

    css::uno::Any ToAny(const Variant& value);
    Variant FromAny(const css::uno::Any& value);

private:
    Office m_office;
    css::uno::Reference<css::lang::XSingleServiceFactory> m_invocations;
    css::uno::Reference<css::script::XTypeConverter> m_converter;
    css::uno::Reference<css::reflection::XIdlReflection> m_reflection;
};

// Turns the office exception being handled into the Failure the callers see, with the office's
// own text; when the office itself has gone (killed, crashed), a failure that says so
// (FailureCode::OfficeEnded). Call it only from inside a catch block.
[[noreturn]] void ThrowOfficeFailure(const Office& office);

} // namespace dravenholt::uno
