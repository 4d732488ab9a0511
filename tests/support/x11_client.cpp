/*
 * Talks to an X server over one xcb connection: it looks windows up by title, reads their geometry
 * and pixels, moves them, and fakes key and mouse input through the XTEST extension. A question is
 * a request followed by its blocking reply, and a missing reply turns into an empty or false
 * result. Requests without a reply are flushed or followed by a round trip, as xcb would otherwise
 * hold them in its buffer. Check connected() before the other calls; Grab tests the connection
 * itself.
 */
#include "tests/support/x11_client.h"

#include <QElapsedTimer>
#include <QThread>
#include <cstring>
#include <functional>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include "tests/support/xcb_reply.h"

namespace {

// Lets unique_ptr close the connection; xcb wants this call for a connection that failed to open,
// too.
struct Disconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

} // namespace

struct X11Client::Impl {
    std::unique_ptr<xcb_connection_t, Disconnect> connection;
    xcb_window_t root = 0;

    // Asks the server on each call and creates the atom if it is unknown (the 0 is
    // only_if_exists). A failed request gives XCB_ATOM_NONE.
    xcb_atom_t Atom(const char* name) {
        XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            connection.get(), xcb_intern_atom(connection.get(), 0, std::strlen(name), name),
            nullptr));
        xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        return atom;
    }

    // Reads a property of 8-bit units as text. The limit of 4096 counts 32-bit units, so up to
    // 16384 bytes come back. A property of another type, or a window already gone, gives an empty
    // string.
    std::string Property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
        XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection.get(),
            xcb_get_property(connection.get(), 0, window, property, type, 0, 4096), nullptr));
        std::string value;
        if (reply && reply->format == 8)
            value.assign(static_cast<const char*>(xcb_get_property_value(reply.get())),
                         xcb_get_property_value_length(reply.get()));
        return value;
    }
};

X11Client::X11Client(const std::string& display) : impl_(std::make_unique<Impl>()) {
    impl_->connection.reset(xcb_connect(display.c_str(), nullptr));
    // xcb_connect gives an object even on failure, so the error has to be asked for; dropping the
    // object is what makes connected() false.
    if (xcb_connection_has_error(impl_->connection.get())) {
        impl_->connection.reset();
        return;
    }
    impl_->root = xcb_setup_roots_iterator(xcb_get_setup(impl_->connection.get())).data->root;
}

X11Client::~X11Client() = default;

bool X11Client::connected() const {
    return impl_->connection != nullptr;
}

// The server lists children in stacking order, bottom first, so of several windows with one title
// WaitForWindow finds the lowest.
std::vector<std::uint32_t> X11Client::TopLevels() {
    std::vector<std::uint32_t> windows;
    XcbReply<xcb_query_tree_reply_t> reply(xcb_query_tree_reply(
        impl_->connection.get(), xcb_query_tree(impl_->connection.get(), impl_->root), nullptr));
    if (!reply)
        return windows;
    xcb_window_t* children = xcb_query_tree_children(reply.get());
    windows.assign(children, children + xcb_query_tree_children_length(reply.get()));
    return windows;
}

// Prefers the UTF-8 name and falls back to the older WM_NAME, whose STRING type is Latin-1 and
// cannot hold a title such as "地图".
std::string X11Client::Title(std::uint32_t window) {
    std::string title =
        impl_->Property(window, impl_->Atom("_NET_WM_NAME"), impl_->Atom("UTF8_STRING"));
    return title.empty() ? impl_->Property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) : title;
}

bool X11Client::IsMapped(std::uint32_t window) {
    XcbReply<xcb_get_window_attributes_reply_t> reply(xcb_get_window_attributes_reply(
        impl_->connection.get(), xcb_get_window_attributes(impl_->connection.get(), window),
        nullptr));
    // Viewable asks for more than mapped: the window's ancestors must be mapped as well.
    bool mapped = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    return mapped;
}

// Looks at the root's direct children. Under a window manager that puts clients into frames, the
// titled window lies deeper, and ClientWindow is the one to use.
std::optional<std::uint32_t> X11Client::WaitForWindow(const std::string& utf8Title,
                                                      std::chrono::milliseconds timeout) {
    QElapsedTimer timer;
    timer.start();
    // The pass comes before the clock, so a zero timeout looks once. The sleep handles no Qt
    // events: windows of the calling thread stand still meanwhile.
    do {
        for (std::uint32_t window : TopLevels())
            if (IsMapped(window) && Title(window) == utf8Title)
                return window;
        QThread::msleep(50);
    } while (timer.elapsed() < timeout.count());
    return std::nullopt;
}

// xcb_get_geometry gives a position within the parent, so just the size is taken from it; the
// place comes from translating the window's (0, 0) to the root. If either reply is missing the
// rectangle is empty.
QRect X11Client::Geometry(std::uint32_t window) {
    XcbReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(
        impl_->connection.get(), xcb_get_geometry(impl_->connection.get(), window), nullptr));
    XcbReply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        impl_->connection.get(),
        xcb_translate_coordinates(impl_->connection.get(), window, impl_->root, 0, 0), nullptr));
    QRect rect;
    if (geometry && origin)
        rect = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    return rect;
}

QRect X11Client::GeometryOf(const std::string& utf8Title) {
    auto window = WaitForWindow(utf8Title, std::chrono::milliseconds(0));
    return window ? Geometry(*window) : QRect();
}

// Searches depth first and tests a window before its children. The root has depth 3, so windows up
// to three levels below it are reached, such as root, frame, wrapper, client.
std::optional<std::uint32_t> X11Client::ClientWindow(const std::string& utf8Title) {
    // Frames nest the client a level or two down.
    std::function<std::optional<std::uint32_t>(std::uint32_t, int)> find =
        [&](std::uint32_t window, int depth) -> std::optional<std::uint32_t> {
        if (IsMapped(window) && Title(window) == utf8Title)
            return window;
        if (depth == 0)
            return std::nullopt;
        XcbReply<xcb_query_tree_reply_t> reply(xcb_query_tree_reply(
            impl_->connection.get(), xcb_query_tree(impl_->connection.get(), window), nullptr));
        if (!reply)
            return std::nullopt;
        std::vector<xcb_window_t> children(xcb_query_tree_children(reply.get()),
                                           xcb_query_tree_children(reply.get()) +
                                               xcb_query_tree_children_length(reply.get()));
        for (xcb_window_t child : children)
            if (auto found = find(child, depth - 1))
                return found;
        return std::nullopt;
    };
    return find(impl_->root, 3);
}

// The client's rectangle widened by the borders the window manager publishes; without them, the
// client's own rectangle.
QRect X11Client::OuterGeometryOf(const std::string& utf8Title) {
    auto window = ClientWindow(utf8Title);
    if (!window)
        return {};
    QRect outer = Geometry(*window);
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        impl_->connection.get(),
        xcb_get_property(impl_->connection.get(), 0, *window, impl_->Atom("_NET_FRAME_EXTENTS"),
                         XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    // The length is in bytes: four 32-bit values make 16. A client at (100, 100) of 800 by 600
    // with extents 5, 5, 30, 5 gives (95, 70) and 810 by 635.
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) == 16) {
        // left, right, top, bottom
        auto* e = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        outer.adjust(-static_cast<int>(e[0]), -static_cast<int>(e[2]), static_cast<int>(e[1]),
                     static_cast<int>(e[3]));
    }
    return outer;
}

// A window manager that follows EWMH stores the id of a window of its own in this root property.
// One 32-bit value counts as yes; the id itself is not looked up.
bool X11Client::HasWindowManager() {
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        impl_->connection.get(),
        xcb_get_property(impl_->connection.get(), 0, impl_->root,
                         impl_->Atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    bool running = reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) == 4;
    return running;
}

// Moves the window by a plain configure request, which a window manager may intercept. Negative
// coordinates travel as their bit pattern: -10 goes out as 4294967286 and is taken as -10 again.
void X11Client::Move(std::uint32_t window, int x, int y) {
    const std::uint32_t values[] = {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)};
    xcb_configure_window(impl_->connection.get(), window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                         values);
    xcb_flush(impl_->connection.get());
}

// Asks the window manager to do the move, by an EWMH message to the root; with no manager running,
// nothing acts on it.
void X11Client::MoveFrame(std::uint32_t window, int x, int y) {
    constexpr std::uint32_t kNorthWest = 1, kX = 1u << 8, kY = 1u << 9, kFromPager = 2u << 12;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = impl_->Atom("_NET_MOVERESIZE_WINDOW");
    // Gravity in the low byte, then the flags saying that x and y are given, then the source:
    // 0x2301 in all. North-west gravity makes x and y the corner of the frame, not of the client.
    // Width and height have no flag set, so they stay as they are.
    event.data.data32[0] = kNorthWest | kX | kY | kFromPager;
    event.data.data32[1] = static_cast<std::uint32_t>(x);
    event.data.data32[2] = static_cast<std::uint32_t>(y);
    // Sent with both substructure masks, as EWMH asks, so that it reaches the manager, which
    // listens on the root.
    xcb_send_event(impl_->connection.get(), 0, impl_->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(impl_->connection.get());
}

namespace {

// The key code that gives the keysym, 0 when the keyboard has none.
xcb_keycode_t KeyCodeOf(xcb_connection_t* c, std::uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    XcbReply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        c,
        xcb_get_keyboard_mapping(c, setup->min_keycode,
                                 setup->max_keycode - setup->min_keycode + 1),
        nullptr));
    if (!mapping)
        return 0;
    xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    int perCode = mapping->keysyms_per_keycode;
    xcb_keycode_t code = 0;
    // The table is flat, with perCode symbols for each key code: given 7 per code and a lowest
    // code of 8, entry 23 is i = 3, j = 2, so code 11. A match in a shifted column also gives the
    // bare code; no modifier is added. Valid codes start at 8, which leaves 0 free to mean none.
    for (int i = 0; i <= setup->max_keycode - setup->min_keycode && !code; ++i)
        for (int j = 0; j < perCode; ++j)
            if (syms[i * perCode + j] == keysym)
                code = static_cast<xcb_keycode_t>(setup->min_keycode + i);
    return code;
}

// `detail` is a key code or a button number, depending on `type`.
void FakeInput(xcb_connection_t* c, std::uint8_t type, std::uint8_t detail) {
    xcb_test_fake_input(c, type, detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // A round trip: the server has taken the event when this returns.
    XcbReply<xcb_get_input_focus_reply_t>(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

} // namespace

void X11Client::Focus(std::uint32_t window) {
    // The second argument says where the focus goes if the window later disappears.
    xcb_set_input_focus(impl_->connection.get(), XCB_INPUT_FOCUS_POINTER_ROOT, window,
                        XCB_CURRENT_TIME);
    xcb_flush(impl_->connection.get());
}

void X11Client::PressKey(std::uint32_t window, std::uint32_t keysym) {
    xcb_connection_t* c = impl_->connection.get();
    xcb_keycode_t code = KeyCodeOf(c, keysym);
    if (!code)
        return;
    // Faked keys go to whatever has the focus, as real ones do. The server handles one
    // connection's requests in order, so the focus is asked for before the key arrives.
    Focus(window);
    FakeInput(c, XCB_KEY_PRESS, code);
    FakeInput(c, XCB_KEY_RELEASE, code);
}

// The key stays down until KeyUp, so a modifier can be held across other calls. The focus is left
// as it is.
void X11Client::KeyDown(std::uint32_t keysym) {
    if (xcb_keycode_t code = KeyCodeOf(impl_->connection.get(), keysym))
        FakeInput(impl_->connection.get(), XCB_KEY_PRESS, code);
}

void X11Client::KeyUp(std::uint32_t keysym) {
    if (xcb_keycode_t code = KeyCodeOf(impl_->connection.get(), keysym))
        FakeInput(impl_->connection.get(), XCB_KEY_RELEASE, code);
}

void X11Client::ClickAt(int x, int y) {
    // Needs no flush of its own: the round trip in the first FakeInput sends it ahead of the
    // press, so the button goes down at the new place. Button 1 is the left one.
    xcb_warp_pointer(impl_->connection.get(), XCB_NONE, impl_->root, 0, 0, 0, 0,
                     static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    FakeInput(impl_->connection.get(), XCB_BUTTON_PRESS, 1);
    FakeInput(impl_->connection.get(), XCB_BUTTON_RELEASE, 1);
}

QImage X11Client::Grab(const QRect& area) {
    if (!impl_->connection || area.isEmpty())
        return {};
    XcbReply<xcb_get_geometry_reply_t> root(xcb_get_geometry_reply(
        impl_->connection.get(), xcb_get_geometry(impl_->connection.get(), impl_->root), nullptr));
    // The server refuses an image of the root that reaches past its edges, so an area partly off
    // the screen gives a null image rather than a cropped one.
    bool onScreen = root && QRect(0, 0, root->width, root->height).contains(area);
    if (!onScreen)
        return {};
    XcbReply<xcb_get_image_reply_t> reply(xcb_get_image_reply(
        impl_->connection.get(),
        xcb_get_image(impl_->connection.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, impl_->root,
                      static_cast<std::int16_t>(area.x()), static_cast<std::int16_t>(area.y()),
                      static_cast<std::uint16_t>(area.width()),
                      static_cast<std::uint16_t>(area.height()), ~0u),
        nullptr));
    if (!reply)
        return {};
    QImage image;
    // A 24-bit screen sends 32 bits a pixel, blue first: what QImage calls RGB32.
    int length = xcb_get_image_data_length(reply.get());
    // The length test guards the fixed stride: 120 by 120 pixels must come as 57600 bytes. QImage
    // merely wraps the reply's memory here, so copy() is needed to outlive `reply`.
    if (reply->depth == 24 && length == area.width() * area.height() * 4)
        image = QImage(xcb_get_image_data(reply.get()), area.width(), area.height(),
                       area.width() * 4, QImage::Format_RGB32)
                    .copy();
    return image;
}
