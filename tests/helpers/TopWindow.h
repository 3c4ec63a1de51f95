#pragma once

#include <QRect>
#include <QString>

namespace dravenholt::testing {

// A window of the X server's top level (with no window manager, a child of the root), as it was
// when looked at.
struct TopWindow {
    quint32 id = 0;
    qint64 pid = 0; // _NET_WM_PID; 0 when the window names none
    QString title;
    QRect geometry; // on the screen
    bool viewable = false;
    bool overrideRedirect = false; // popups, menus, tooltips
    bool tooltip = false;          // _NET_WM_WINDOW_TYPE_TOOLTIP

    bool IsValid() const { return id != 0; }
    // A window that takes the pointer and the keys while it shows (a combo box's list, a
    // completer's list, a menu): a click outside it closes it and goes nowhere else.
    bool IsPopup() const { return viewable && overrideRedirect && !tooltip; }
    // "0x2200007 'Dravenholt' of 1234, 536x381+0+0", for failure messages.
    QString Describe() const
    {
        return QStringLiteral("0x%1 '%2' of %3, %4x%5+%6+%7%8")
            .arg(id, 0, 16)
            .arg(title)
            .arg(pid)
            .arg(geometry.width())
            .arg(geometry.height())
            .arg(geometry.x())
            .arg(geometry.y())
            .arg(tooltip            ? QStringLiteral(", tooltip")
                 : overrideRedirect ? QStringLiteral(", popup")
                                    : QString());
    }
};

} // namespace dravenholt::testing
