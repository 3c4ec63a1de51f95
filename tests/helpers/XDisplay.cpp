/*
 * Looks at an X server's windows, focus, pointer and pixels over one connection held for the
 * object's life. The constructor connects, finds the screen and looks up the atoms that the window
 * queries need. TopWindows lists the root's children with batched requests, while Look asks about
 * a single window at any depth, and both decode properties with the same local helpers. If
 * connecting failed, m_connection is null and m_error says why; the listing, focus, pointer and
 * picture queries then give empty answers.
 */
#include "XDisplay.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace dravenholt::testing {

namespace {

template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// xcb hands replies over as malloc memory that the caller frees. Wrapping each at once frees it on
// early returns too, and a null reply stays a null pointer.
template <typename Reply> Owned<Reply> Own(Reply* reply)
{
    return Owned<Reply>(reply, &std::free);
}

QString Name(const QByteArray& netName, const QByteArray& name)
{
    // _NET_WM_NAME is UTF-8; the old WM_NAME Latin-1.
    return netName.isNull() ? QString::fromLatin1(name) : QString::fromUtf8(netName);
}

// Anything but exactly four bytes, such as a missing property, gives 0. The bytes are copied
// because the array promises no alignment for a quint32.
qint64 Pid(const QByteArray& value)
{
    if (value.size() != 4)
        return 0;
    quint32 pid = 0;
    std::memcpy(&pid, value.constData(), sizeof pid);
    return pid;
}

bool HasAtom(const QByteArray& atoms, quint32 atom)
{
    // Stops before an incomplete atom: of 10 bytes it reads those at 0 and 4 and leaves the last
    // two.
    for (qsizetype at = 0; at + 4 <= atoms.size(); at += 4) {
        quint32 one = 0;
        std::memcpy(&one, atoms.constData() + at, sizeof one);
        if (one == atom)
            return true;
    }
    return false;
}

// A property the window lacks gives a null array, and one that is present but empty gives an empty
// array that is not null. Name relies on that difference to choose between the two titles.
QByteArray PropertyValue(xcb_get_property_reply_t* reply)
{
    if (!reply || reply->type == XCB_ATOM_NONE)
        return {};
    const int length = xcb_get_property_value_length(reply);
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply)), length);
}

} // namespace

XDisplay::XDisplay()
{
    int screenNumber = 0;
    m_connection = xcb_connect(nullptr, &screenNumber);
    // Even a failed connection is an object that has to be released. Setting the pointer to null
    // afterwards keeps the destructor from releasing it twice and tells the other methods that
    // there is no server.
    if (xcb_connection_has_error(m_connection)) {
        m_error = QStringLiteral("no X server on DISPLAY=%1").arg(qEnvironmentVariable("DISPLAY"));
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        return;
    }
    // The server lists its screens in order. With DISPLAY ending in .1 the screen number is 1, and
    // one step leads to the second screen.
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    m_root = screens.data->root;
    m_screenSize = QSize(screens.data->width_in_pixels, screens.data->height_in_pixels);
    // Looked up once here, as each lookup waits for the server, and the numbers hold for the whole
    // connection.
    m_pidAtom = Atom("_NET_WM_PID");
    m_netNameAtom = Atom("_NET_WM_NAME");
    m_typeAtom = Atom("_NET_WM_WINDOW_TYPE");
    m_tooltipAtom = Atom("_NET_WM_WINDOW_TYPE_TOOLTIP");
}

XDisplay::~XDisplay()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

quint32 XDisplay::Atom(const char* name) const
{
    const auto reply = Own(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : quint32(XCB_ATOM_NONE);
}

// The length counts units of four bytes, so up to 16384 bytes are read. A window that is gone
// gives a null array, just like a missing property.
QByteArray XDisplay::Property(quint32 window, quint32 property) const
{
    const auto reply = Own(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
        nullptr));
    return PropertyValue(reply.get());
}

// The server names the children from the bottom of the stack to the top, and the list keeps that
// order: of two overlapping windows, the later one covers the earlier.
QList<TopWindow> XDisplay::TopWindows() const
{
    QList<TopWindow> windows;
    if (!m_connection)
        return windows;
    const auto tree =
        Own(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr));
    if (!tree)
        return windows;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    // Every request first, then every answer: one wait for the server, not six per window.
    struct Asked {
        // Cookies stand for answers still to come; window says whom they belong to.
        xcb_window_t window;
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_geometry_cookie_t geometry;
        xcb_get_property_cookie_t pid;
        xcb_get_property_cookie_t netName;
        xcb_get_property_cookie_t name;
        xcb_get_property_cookie_t type;
    };
    std::vector<Asked> asked;
    asked.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const xcb_window_t window = children[i];
        // The process id is asked for as one CARDINAL. If the property has another type, the
        // server sends no value, and Pid then answers 0.
        asked.push_back(
            {window, xcb_get_window_attributes(m_connection, window),
             xcb_get_geometry(m_connection, window),
             xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1),
             xcb_get_property(m_connection, 0, window, m_netNameAtom, XCB_GET_PROPERTY_TYPE_ANY, 0,
                              4096),
             xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY,
                              0, 4096),
             xcb_get_property(m_connection, 0, window, m_typeAtom, XCB_ATOM_ATOM, 0, 32)});
    }
    for (const Asked& one : asked) {
        // The null error argument makes a failed request, as for a window closed since the
        // listing, come back as a null reply. All six answers are fetched before the check below,
        // so that none stays queued in the connection.
        const auto attributes =
            Own(xcb_get_window_attributes_reply(m_connection, one.attributes, nullptr));
        const auto geometry = Own(xcb_get_geometry_reply(m_connection, one.geometry, nullptr));
        const auto pid = Own(xcb_get_property_reply(m_connection, one.pid, nullptr));
        const auto netName = Own(xcb_get_property_reply(m_connection, one.netName, nullptr));
        const auto name = Own(xcb_get_property_reply(m_connection, one.name, nullptr));
        const auto type = Own(xcb_get_property_reply(m_connection, one.type, nullptr));
        if (!attributes || !geometry)
            continue; // gone meanwhile
        TopWindow window;
        window.id = one.window;
        window.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        window.overrideRedirect = attributes->override_redirect != 0;
        // A child of the root: its position is on the screen.
        window.geometry = QRect(geometry->x, geometry->y, geometry->width, geometry->height);
        window.pid = Pid(PropertyValue(pid.get()));
        window.tooltip = HasAtom(PropertyValue(type.get()), m_tooltipAtom);
        const QByteArray utf8 = PropertyValue(netName.get());
        // A _NET_WM_NAME that is set but empty still wins over WM_NAME and gives an empty title.
        window.title = Name(netName && netName->type != XCB_ATOM_NONE ? utf8 : QByteArray(),
                            PropertyValue(name.get()));
        windows << window;
    }
    return windows;
}

// Unlike TopWindows it waits for each answer in turn, which is acceptable for one window. No value
// means that there is no server or that the window is gone.
std::optional<TopWindow> XDisplay::Look(quint32 window) const
{
    if (!m_connection)
        return std::nullopt;
    const auto attributes = Own(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    const auto geometry =
        Own(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    if (!attributes || !geometry)
        return std::nullopt;
    // The geometry counts from the parent, which need not be the root here. Translating the
    // window's own corner gives the place on the screen: a child at 10,20 in a borderless top
    // window at 100,50 is at 110,70. If the translation fails, the position within the parent is
    // used.
    const auto at = Own(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr));
    TopWindow found;
    found.id = window;
    found.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    found.overrideRedirect = attributes->override_redirect != 0;
    found.geometry = QRect(at ? at->dst_x : geometry->x, at ? at->dst_y : geometry->y,
                           geometry->width, geometry->height);
    found.pid = Pid(Property(window, m_pidAtom));
    found.tooltip = HasAtom(Property(window, m_typeAtom), m_tooltipAtom);
    const QByteArray netName = Property(window, m_netNameAtom);
    found.title =
        Name(netName.isNull() ? QByteArray() : netName, Property(window, XCB_ATOM_WM_NAME));
    return found;
}

// The answer is not always a window: X reports 1 (PointerRoot) when the keys go to whatever is
// under the pointer.
quint32 XDisplay::Focus() const
{
    if (!m_connection)
        return FocusNone;
    const auto reply =
        Own(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    return reply ? reply->focus : FocusNone;
}

QPoint XDisplay::Pointer(quint32& over) const
{
    over = 0;
    if (!m_connection)
        return {};
    const auto reply = Own(
        xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr));
    if (!reply)
        return {};
    // The root's child under the pointer, so a top-level window and not the innermost one; 0 over
    // the bare root.
    over = reply->child;
    return {reply->root_x, reply->root_y};
}

// Climbs from the window to its parents, one request per level. A window counts as within itself.
// The climb ends before the root is compared, so the root as ancestor gives false, and so does a
// window that vanishes on the way.
bool XDisplay::IsWithin(quint32 window, quint32 ancestor) const
{
    while (window != 0 && window != m_root) {
        if (window == ancestor)
            return true;
        const auto tree =
            Own(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
        if (!tree)
            return false;
        window = tree->parent;
    }
    return false;
}

QImage XDisplay::Picture(const QRect& area) const
{
    // The server refuses an area that reaches beyond the root, so it is cut to the screen first.
    // On a screen 100 wide, an area 20 wide starting at x = 90 yields a picture only 10 wide.
    const QRect shown = area & QRect(QPoint(0, 0), m_screenSize);
    if (!m_connection || shown.isEmpty())
        return {};
    const auto reply = Own(xcb_get_image_reply(
        m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, int16_t(shown.x()),
                      int16_t(shown.y()), uint16_t(shown.width()), uint16_t(shown.height()), ~0u),
        nullptr));
    // The test servers' screens: 24 bits deep, 32 bits a pixel, the low byte first.
    const int length = reply ? xcb_get_image_data_length(reply.get()) : 0;
    // The length check also proves that rows carry no padding: 10 by 10 pixels must be 400 bytes.
    // The copy below relies on that, and on the byte order, to take the pixels unchanged.
    if (!reply || reply->depth != 24 || length != shown.width() * shown.height() * 4 ||
        xcb_get_setup(m_connection)->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return {};
    QImage picture(shown.size(), QImage::Format_RGB32);
    const uint8_t* data = xcb_get_image_data(reply.get());
    for (int y = 0; y < shown.height(); ++y) {
        // Copied row by row, because the place of each row in the image is the image's own affair.
        auto* line = reinterpret_cast<quint32*>(picture.scanLine(y));
        std::memcpy(line, data + y * shown.width() * 4, size_t(shown.width()) * 4);
        // The server leaves the fourth byte undefined; the image's format has it opaque.
        for (int x = 0; x < shown.width(); ++x)
            line[x] |= 0xff000000u;
    }
    return picture;
}

QImage XDisplay::Screen() const
{
    return Picture(QRect(QPoint(0, 0), m_screenSize));
}

} // namespace dravenholt::testing
