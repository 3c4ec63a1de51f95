#pragma once

#include "Session.h"
#include "platform/automation/AutomationObject.h"

#include <com/sun/star/reflection/XIdlClass.hpp>
#include <com/sun/star/reflection/XIdlField2.hpp>

namespace dravenholt::uno {

// An office object (an interface reference), reached through a local Invocation.
class UnoObject final : public AutomationObject {
public:
    UnoObject(std::shared_ptr<Session> session, css::uno::Reference<css::uno::XInterface> target);

    Variant Call(const QString& member, const std::vector<Variant>& arguments) override;
    Variant Get(const QString& property) override;
    void Set(const QString& property, const Variant& value) override;

    const css::uno::Reference<css::uno::XInterface>& Target() const { return m_target; }

private:
    css::uno::Reference<css::script::XInvocation2> Invocation();
    rtl::OUString ExactName(const QString& member);

    std::shared_ptr<Session> m_session;
    css::uno::Reference<css::uno::XInterface> m_target;
    css::uno::Reference<css::script::XInvocation2> m_invocation;
};

// A UNO struct by value, as Bridge_GetStruct makes it; fields match without regard to case.
class UnoStruct final : public AutomationObject {
public:
    UnoStruct(std::shared_ptr<Session> session,
              css::uno::Reference<css::reflection::XIdlClass> type, css::uno::Any value);

    Variant Call(const QString& member, const std::vector<Variant>& arguments) override;
    Variant Get(const QString& property) override;
    void Set(const QString& property, const Variant& value) override;

    const css::uno::Any& Value() const { return m_value; }

private:
    css::uno::Reference<css::reflection::XIdlField2> Field(const QString& name) const;

    std::shared_ptr<Session> m_session;
    css::uno::Reference<css::reflection::XIdlClass> m_type;
    css::uno::Any m_value;
};

[[noreturn]] void ThrowNoSuchMember(const QString& member);

} // namespace dravenholt::uno
