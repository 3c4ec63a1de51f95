#include "ComSession.h"

#include "ComApartment.h"

namespace dravenholt::com {

ComSession::ComSession(std::shared_ptr<ComApartment> apartment)
    : m_apartment(std::move(apartment))
{
}

void ComSession::Release(IUnknown* object) noexcept
{
    if (!m_ended)
        m_apartment->Release(object);
}

} // namespace dravenholt::com
