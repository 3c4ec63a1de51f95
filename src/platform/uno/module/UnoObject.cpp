#include "UnoObject.h"

#include "Strings.h"
#include "platform/Failure.h"

#include <com/sun/star/beans/XExactName.hpp>
#include <com/sun/star/reflection/XIdlField2.hpp>

namespace dravenholt::uno {

using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

void ThrowNoSuchMember(const QString& member)
{
    throw Failure(FailureCode::MemberNotFound,
                  QStringLiteral("Object doesn't support this property or method: %1").arg(member));
}

UnoObject::UnoObject(std::shared_ptr<Session> session, Reference<css::uno::XInterface> target)
    : m_session(std::move(session))
    , m_target(std::move(target))
{
}

Reference<css::script::XInvocation2> UnoObject::Invocation()
{
    if (!m_invocation.is()) {
        try {
            m_invocation = m_session->Invocation(Any(m_target));
        } catch (const css::uno::Exception&) {
            ThrowOfficeFailure(m_session->GetOffice());
        }
    }
    return m_invocation;
}

rtl::OUString UnoObject::ExactName(const QString& member)
{
    // The program writes "Close" where the office says "close"; the lookup finds the real name.
    const Reference<css::beans::XExactName> names(Invocation(), UNO_QUERY);
    rtl::OUString exact;
    try {
        if (names.is())
            exact = names->getExactName(ToUno(member));
    } catch (const css::uno::Exception&) {
        ThrowOfficeFailure(m_session->GetOffice());
    }
    if (exact.isEmpty())
        ThrowNoSuchMember(member);
    return exact;
}

Variant UnoObject::Call(const QString& member, const std::vector<Variant>& arguments)
{
    if (member.compare(QStringLiteral("Bridge_GetStruct"), Qt::CaseInsensitive) == 0) {
        if (arguments.size() != 1)
            throw Failure(
                FailureCode::WrongArgumentCount,
                QStringLiteral("Wrong number of arguments or invalid property assignment"));
        return Variant::FromObject(m_session->MakeStruct(arguments.front().ToText()));
    }
    const rtl::OUString name = ExactName(member);
    try {
        Sequence<Any> parameters(sal_Int32(arguments.size()));
        for (sal_Int32 i = 0; i < parameters.getLength(); ++i)
            parameters.getArray()[i] = m_session->ToAny(arguments[size_t(i)]);
        Sequence<sal_Int16> outIndices;
        Sequence<Any> outValues;
        return m_session->FromAny(Invocation()->invoke(name, parameters, outIndices, outValues));
    } catch (const css::uno::Exception&) {
        ThrowOfficeFailure(m_session->GetOffice());
    }
}

Variant UnoObject::Get(const QString& property)
{
    const rtl::OUString name = ExactName(property);
    try {
        return m_session->FromAny(Invocation()->getValue(name));
    } catch (const css::uno::Exception&) {
        ThrowOfficeFailure(m_session->GetOffice());
    }
}

void UnoObject::Set(const QString& property, const Variant& value)
{
    const rtl::OUString name = ExactName(property);
    try {
        Invocation()->setValue(name, m_session->ToAny(value));
    } catch (const css::uno::Exception&) {
        ThrowOfficeFailure(m_session->GetOffice());
    }
}

UnoStruct::UnoStruct(std::shared_ptr<Session> session, Reference<css::reflection::XIdlClass> type,
                     Any value)
    : m_session(std::move(session))
    , m_type(std::move(type))
    , m_value(std::move(value))
{
}

Reference<css::reflection::XIdlField2> UnoStruct::Field(const QString& name) const
{
    if (m_type.is()) {
        const Sequence<Reference<css::reflection::XIdlField>> fields = m_type->getFields();
        for (const auto& field : fields) {
            if (FromUno(field->getName()).compare(name, Qt::CaseInsensitive) == 0)
                return Reference<css::reflection::XIdlField2>(field, UNO_QUERY_THROW);
        }
    }
    ThrowNoSuchMember(name);
}

Variant UnoStruct::Call(const QString& member, const std::vector<Variant>&)
{
    ThrowNoSuchMember(member);
}

Variant UnoStruct::Get(const QString& property)
{
    const auto field = Field(property);
    try {
        return m_session->FromAny(field->get(m_value));
    } catch (const css::uno::Exception&) {
        ThrowOfficeFailure(m_session->GetOffice());
    }
}

void UnoStruct::Set(const QString& property, const Variant& value)
{
    const auto field = Field(property);
    try {
        const Reference<css::reflection::XIdlClass> fieldClass = field->getType();
        const css::uno::Type fieldType(fieldClass->getTypeClass(), fieldClass->getName());
        const Any converted = m_session->Convert(m_session->ToAny(value), fieldType);
        field->set(m_value, converted);
    } catch (const css::uno::Exception&) {
        ThrowOfficeFailure(m_session->GetOffice());
    }
}

} // namespace dravenholt::uno
