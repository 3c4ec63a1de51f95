#include "UnoAutomation.h"

#include "UnoObject.h"
#include "platform/Failure.h"

namespace dravenholt::uno {

UnoAutomation::UnoAutomation(const UnoOptions& options)
    : m_session(std::make_shared<Session>(options))
{
}

void UnoAutomation::BetweenDocuments() noexcept
{
    m_session->GetOffice().RenewIfLarge();
}

void UnoAutomation::EndOffice() noexcept
{
    m_session->GetOffice().Kill();
}

ObjectRef UnoAutomation::CreateObject(const QString& className)
{
    if (className.compare(QStringLiteral("com.sun.star.ServiceManager"), Qt::CaseInsensitive) != 0)
        throw Failure(FailureCode::CannotCreateObject,
                      QStringLiteral("ActiveX component can't create object: %1").arg(className));
    return std::make_shared<UnoObject>(m_session, m_session->GetOffice().ServiceManager());
}

} // namespace dravenholt::uno
