/*
 * Opens a COM apartment on the constructing thread and queues releases asked for on other threads
 * to it, through a QObject living there. m_mutex guards m_open between Close and those threads;
 * the session of the call in progress has no lock and is touched on the apartment's thread alone.
 * BeginCall and EndCall bracket a call, and CallGivenUp tells whether its session has ended
 * meanwhile.
 */
#include "ComApartment.h"

#include "ComFailure.h"
#include "ComMessageFilter.h"
#include "ComSession.h"

#include <QCoreApplication>
#include <QObject>

namespace dravenholt::com {

ComApartment::ComApartment()
    : m_threadId(GetCurrentThreadId())
{
    const HRESULT started =
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    if (FAILED(started))
        throw Failure(FailureCode::CannotCreateObject,
                      QStringLiteral("COM does not start on the office thread: %1")
                          .arg(SystemMessage(started)));
    // m_filter keeps the reference made here until Close; a filter registered earlier comes back
    // with a reference that has to be released.
    m_filter = new ComMessageFilter(*this);
    IMessageFilter* previous = nullptr;
    if (SUCCEEDED(CoRegisterMessageFilter(m_filter, &previous)) && previous)
        previous->Release();
    m_releaser = new QObject;
    m_open = true;
}

ComApartment::~ComApartment()
{
    Q_ASSERT(!m_open);
}

void ComApartment::Close() noexcept
{
    {
        const std::lock_guard lock(m_mutex);
        if (!m_open)
            return;
        // Set under the lock before anything is torn down, so that no other thread can queue a
        // release once the queue is emptied and m_releaser deleted.
        m_open = false;
    }
    // The releases queued before the apartment closed still run.
    QCoreApplication::sendPostedEvents(m_releaser, QEvent::MetaCall);
    delete m_releaser;
    m_releaser = nullptr;
    CoRegisterMessageFilter(nullptr, nullptr);
    m_filter->Release();
    m_filter = nullptr;
    m_callSession.reset();
    CoUninitialize();
}

void ComApartment::Release(IUnknown* object) noexcept
{
    if (!object)
        return;
    if (GetCurrentThreadId() == m_threadId) {
        // Only this thread changes m_open; a release may wait for the office and let COM run
        // other work of this thread meanwhile, so no lock is held.
        if (m_open)
            object->Release();
        return;
    }
    // Holding the lock across the check and the post keeps Close from deleting m_releaser between
    // them.
    const std::lock_guard lock(m_mutex);
    if (m_open)
        QMetaObject::invokeMethod(
            m_releaser, [object] { object->Release(); }, Qt::QueuedConnection);
}

void ComApartment::BeginCall(const std::shared_ptr<ComSession>& session) noexcept
{
    // The shared reference keeps the session alive through the call even when EndOffice drops it
    // meanwhile.
    m_callSession = session;
}

void ComApartment::EndCall() noexcept
{
    m_callSession.reset();
}

bool ComApartment::CallGivenUp() const noexcept
{
    return m_callSession && m_callSession->Ended();
}

void ComApartment::WakeCall() const noexcept
{
    PostThreadMessageW(m_threadId, WM_NULL, 0, 0);
}

} // namespace dravenholt::com
