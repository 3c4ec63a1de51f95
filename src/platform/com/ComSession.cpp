#include "ComSession.h"

#include "ComApartment.h"
#include "ServerProcesses.h"

namespace dravenholt::com {

ComSession::ComSession(std::shared_ptr<ComApartment> apartment)
    : m_apartment(std::move(apartment))
{
}

void ComSession::End() noexcept
{
    m_ended = true;
    if (const std::shared_ptr<ServerProcesses> server = Server())
        server->EndAll();
}

void ComSession::WatchServer(std::shared_ptr<ServerProcesses> server)
{
    const std::lock_guard lock(m_mutex);
    m_server = std::move(server);
}

std::shared_ptr<ServerProcesses> ComSession::Server() const
{
    const std::lock_guard lock(m_mutex);
    return m_server;
}

void ComSession::Release(IUnknown* object) noexcept
{
    if (!m_ended)
        m_apartment->Release(object);
}

} // namespace dravenholt::com
