/*
 * Creates COM objects by class name and ties them to the current session, so that an office can be
 * given up on while a call still waits for it. Session makes the session on first use; EndOffice,
 * called from another thread, takes it out under m_mutex, ends it and wakes the waiting call. The
 * next CreateObject then finds none and starts a new one.
 */
#include "ComAutomation.h"

#include "ComApartment.h"
#include "ComFailure.h"
#include "ComObject.h"
#include "ComSession.h"
#include "ServerProcesses.h"

#include <string>

namespace dravenholt::com {

ComAutomation::ComAutomation()
    : m_apartment(std::make_shared<ComApartment>())
{
}

ComAutomation::~ComAutomation()
{
    {
        const std::lock_guard lock(m_mutex);
        m_session.reset();
    }
    m_apartment->Close();
}

std::shared_ptr<ComSession> ComAutomation::Session()
{
    const std::lock_guard lock(m_mutex);
    if (!m_session)
        m_session = std::make_shared<ComSession>(m_apartment);
    return m_session;
}

void ComAutomation::EndOffice() noexcept
{
    std::shared_ptr<ComSession> ended;
    {
        const std::lock_guard lock(m_mutex);
        ended = std::move(m_session);
    }
    if (!ended)
        return;
    // End comes before the wake, because a woken call is cancelled only if its session already
    // counts as ended. Both run outside the lock, on the session taken out above.
    ended->End();
    m_apartment->WakeCall();
}

ObjectRef ComAutomation::CreateObject(const QString& className)
{
    const std::shared_ptr<ComSession> session = Session();
    const std::wstring progId = className.toStdWString();
    CLSID classId{};
    if (const HRESULT found = CLSIDFromProgID(progId.c_str(), &classId); FAILED(found))
        throw CreateFailure(found, className);
    if (!session->Server())
        session->WatchServer(std::make_shared<ServerProcesses>(classId));
    // NoteRunning comes before the create and TakeNew after it, even after a failed one, so that
    // processes started in between can be told from those already running.
    session->Server()->NoteRunning();
    IUnknown* made = nullptr;
    HRESULT created = S_OK;
    m_apartment->BeginCall(session);
    created = CoCreateInstance(classId, nullptr, CLSCTX_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&made));
    IDispatch* dispatch = nullptr;
    if (SUCCEEDED(created)) {
        // This query may go to the server's process too, so it stays between BeginCall and
        // EndCall.
        created = made->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
        made->Release();
    }
    m_apartment->EndCall();
    session->Server()->TakeNew();
    if (FAILED(created))
        throw CreateFailure(created, className);
    const auto object = std::make_shared<ComObject>(dispatch, session);
    dispatch->Release();
    return object;
}

} // namespace dravenholt::com
