#pragma once

#include "TopWindow.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

struct xcb_connection_t;

namespace dravenholt::testing {

// The X server of DISPLAY as a test looks at it: its top-level windows, where the keyboard's
// input goes, where the pointer is, and what the screen shows. It only looks; the input comes
// from xdotool, as a user's would.
class XDisplay final {
public:
    // What the keyboard's focus is when it is no window: input then goes to the window under
    // the pointer (PointerRoot), or nowhere (None).
    static constexpr quint32 FocusNone = 0;
    static constexpr quint32 FocusPointerRoot = 1;

    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // Empty when connected; otherwise why not.
    QString Error() const { return m_error; }
    quint32 Root() const { return m_root; }

    // The top-level windows, the bottom of the stack first, shown or not.
    QList<TopWindow> TopWindows() const;
    // The window as it is now; nothing when it is gone.
    std::optional<TopWindow> Look(quint32 window) const;
    // The window that has the keyboard's focus, or FocusNone or FocusPointerRoot.
    quint32 Focus() const;
    // Where the pointer is on the screen; over names the top-level window under it (0 when
    // none is).
    QPoint Pointer(quint32& over) const;
    // Whether window is ancestor itself or lies within it.
    bool IsWithin(quint32 window, quint32 ancestor) const;
    // What the screen shows in that area; a null image when it cannot be read.
    QImage Picture(const QRect& area) const;
    QImage Screen() const;

private:
    quint32 Atom(const char* name) const;
    QByteArray Property(quint32 window, quint32 property) const;

    xcb_connection_t* m_connection = nullptr;
    QString m_error;
    quint32 m_root = 0;
    QSize m_screenSize;
    quint32 m_pidAtom = 0;
    quint32 m_netNameAtom = 0;
    quint32 m_typeAtom = 0;
    quint32 m_tooltipAtom = 0;
};

} // namespace dravenholt::testing
