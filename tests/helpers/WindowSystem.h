#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace dravenholt::testing {

// Runs xdotool with those arguments and answers what it printed.
QString Xdo(const QStringList& arguments);

// Asks the window to close as a window manager does when its close box is clicked: a
// WM_DELETE_WINDOW client message sent to it on the X server of DISPLAY. Empty when sent,
// otherwise what went wrong.
QString SendCloseBox(quint32 window);

} // namespace dravenholt::testing
