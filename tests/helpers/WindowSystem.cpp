/*
 * Acts on windows from outside the program under test, either by running xdotool or by sending an
 * X message directly. SendCloseBox opens a connection of its own for each call, and the owning
 * pointer closes it on each return path.
 */
#include "WindowSystem.h"

#include <QProcess>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace dravenholt::testing {

QString Xdo(const QStringList& arguments)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    // False after 30 seconds, and also when xdotool could not be started.
    if (!xdotool.waitForFinished(30000))
        return QStringLiteral("(xdotool did not end)");
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

namespace {

// The 0 asks the server to create the atom if it does not exist yet, so NONE comes from a request
// that got no reply.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

QString SendCloseBox(quint32 window)
{
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(nullptr, nullptr), &xcb_disconnect);
    // xcb_connect returns a connection object even when it fails, so the error has to be asked
    // for; a null check would not notice it.
    if (xcb_connection_has_error(connection.get()))
        return QStringLiteral("no X server on DISPLAY=%1").arg(qEnvironmentVariable("DISPLAY"));
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    // 32 makes the data count as 32-bit items, with the protocol atom in the first and the time in
    // the second.
    message.format = 32;
    message.window = window;
    message.type = Atom(connection.get(), "WM_PROTOCOLS");
    message.data.data32[0] = Atom(connection.get(), "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    if (message.type == XCB_ATOM_NONE || message.data.data32[0] == XCB_ATOM_NONE)
        return QStringLiteral("the X server has no WM_PROTOCOLS or WM_DELETE_WINDOW atom");
    // To the client that made the window, as a window manager sends it (no event mask).
    const xcb_void_cookie_t sent =
        xcb_send_event_checked(connection.get(), 0, window, XCB_EVENT_MASK_NO_EVENT,
                               reinterpret_cast<const char*>(&message));
    // Waits for the server's verdict. An error, such as a window that no longer exists, is caught
    // here, and the connection is not closed before the event was handled.
    if (const std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
            xcb_request_check(connection.get(), sent), &std::free);
        error)
        return QStringLiteral("the X server refused the message: error %1").arg(error->error_code);
    return {};
}

} // namespace dravenholt::testing
