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
        throw CreateFailure(found, className, false);
    if (!session->Server())
        session->WatchServer(std::make_shared<ServerProcesses>(classId));
    session->Server()->NoteRunning();
    IUnknown* made = nullptr;
    HRESULT created = S_OK;
    m_apartment->BeginCall(session);
    // In the program's process or in one of the office's own on this machine, never on another
    // (the office prints this machine's files on this machine's printers). Asked for a server
    // on another machine too, wine's COM answers "class not registered" for every class whose
    // own process did not come up, whatever went wrong with it.
    created = CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                               IID_IUnknown, reinterpret_cast<void**>(&made));
    IDispatch* dispatch = nullptr;
    if (SUCCEEDED(created)) {
        created = made->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
        made->Release();
    }
    m_apartment->EndCall();
    session->Server()->TakeNew();
    if (FAILED(created)) {
        const Failure failure = CreateFailure(created, className, session->Server()->OwnProcess());
        // An office that did not come up may still do so later, and would then run on unused:
        // what the create started is ended, and the next create starts anew.
        if (failure.code() == FailureCode::OfficeNotStarted)
            EndOffice();
        throw failure;
    }
    const auto object = std::make_shared<ComObject>(dispatch, session);
    dispatch->Release();
    return object;
}

} // namespace dravenholt::com
