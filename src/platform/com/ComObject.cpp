#include "ComObject.h"

#include "ComApartment.h"
#include "ComArguments.h"
#include "ComConversion.h"
#include "ComFailure.h"
#include "ComSession.h"
#include "ComVariant.h"

namespace dravenholt::com {

namespace {

// Marks the office thread's call in progress as one of the session's while it lasts.
class CallInProgress final {
public:
    explicit CallInProgress(const std::shared_ptr<ComSession>& session)
        : m_apartment(session->Apartment())
    {
        m_apartment.BeginCall(session);
    }
    ~CallInProgress() { m_apartment.EndCall(); }
    Q_DISABLE_COPY_MOVE(CallInProgress)

private:
    ComApartment& m_apartment;
};

} // namespace

ComObject::ComObject(IDispatch* dispatch, std::shared_ptr<ComSession> session)
    : m_dispatch(dispatch)
    , m_session(std::move(session))
{
    m_dispatch->AddRef();
}

ComObject::~ComObject()
{
    m_session->Release(m_dispatch);
}

IDispatch* ComObject::Dispatch() const
{
    if (m_session->Ended())
        throw DisconnectedFailure();
    return m_dispatch;
}

DISPID ComObject::Id(const QString& member)
{
    if (const auto known = m_ids.constFind(member); known != m_ids.cend())
        return known.value();
    std::wstring name = member.toStdWString();
    LPOLESTR names[] = {name.data()};
    DISPID id = DISPID_UNKNOWN;
    const HRESULT found = [&] {
        const CallInProgress call(m_session);
        return m_dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    }();
    if (FAILED(found)) {
        EXCEPINFO none{};
        throw CallFailure(found, none, member);
    }
    m_ids.insert(member, id);
    return id;
}

Variant ComObject::Invoke(const QString& member, WORD flags, const std::vector<Variant>& arguments)
{
    Dispatch();
    const DISPID id = Id(member);
    ComArguments parameters(arguments, flags == DISPATCH_PROPERTYPUT);
    ComVariant result;
    EXCEPINFO exception{};
    const HRESULT done = [&] {
        const CallInProgress call(m_session);
        return m_dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, parameters.Parameters(),
                                  flags == DISPATCH_PROPERTYPUT ? nullptr : result.Out(),
                                  &exception, nullptr);
    }();
    if (FAILED(done))
        throw CallFailure(done, exception, member);
    return FromCom(result.Get(), m_session);
}

Variant ComObject::Call(const QString& member, const std::vector<Variant>& arguments)
{
    return Invoke(member, DISPATCH_METHOD, arguments);
}

Variant ComObject::Get(const QString& property)
{
    return Invoke(property, DISPATCH_PROPERTYGET, {});
}

void ComObject::Set(const QString& property, const Variant& value)
{
    Invoke(property, DISPATCH_PROPERTYPUT, {value});
}

} // namespace dravenholt::com
