#include "HeldInput.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

namespace dravenholt {

namespace {

// What the window system delivers as the user's doing, as Qt hands it to a window.
bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

// Posted to itself: the last hold ended, and what it kept waits for the event loop.
const QEvent::Type ReleaseEvent = QEvent::Type(QEvent::registerEventType());

} // namespace

HeldInput::HeldInput() = default;

HeldInput::~HeldInput()
{
    if (m_filtering && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

void HeldInput::BeginHold()
{
    if (!m_filtering && QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
        m_filtering = true;
    }
    ++m_holds;
}

void HeldInput::EndHold()
{
    if (--m_holds == 0 && !m_held.empty())
        QCoreApplication::postEvent(this, new QEvent(ReleaseEvent));
}

bool HeldInput::eventFilter(QObject* watched, QEvent* event)
{
    // A box opened meanwhile (by what was served) takes its input as usual; the windows it
    // blocks take none anyway.
    if (m_holds == 0 || !watched->isWindowType() || !IsUserInput(event->type()) ||
        QGuiApplication::modalWindow())
        return false;
    // Of moves in a row over one window only the last counts: a long call keeps no trail.
    auto* window = static_cast<QWindow*>(watched);
    if (event->type() == QEvent::MouseMove && !m_held.empty() && m_held.back().first == window &&
        m_held.back().second->type() == QEvent::MouseMove)
        m_held.pop_back();
    // The copy keeps what the original says, its coming from the window system included.
    m_held.emplace_back(window, event->clone());
    return true;
}

bool HeldInput::event(QEvent* event)
{
    if (event->type() != ReleaseEvent)
        return QObject::event(event);
    Release();
    return true;
}

void HeldInput::Release()
{
    if (m_holds > 0 || m_held.empty())
        return;
    auto held = std::move(m_held);
    m_held.clear();
    for (auto& [window, event] : held) {
        const QWindow* modal = QGuiApplication::modalWindow();
        if (!window || (modal && window != modal))
            continue;
        // Straight to the window, as the window system's own input is delivered: a posted copy
        // would arrive as the program's own, which Qt handles differently (no focus on a click).
        QCoreApplication::instance()->notify(window, event.get());
    }
}

} // namespace dravenholt
