// A window of another process for the desktop tests: made with the given title and class, its
// ids printed as "window child", then kept until stdin closes.
//   foreign_window [--title UTF-8] [--wm-name Latin-1] [--class NAME] [--no-map] [--framed]
// --framed puts the window inside an unmanaged parent, as a reparenting window manager does, and
// marks it with WM_STATE.

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    free(reply);
    return atom;
}

void SetProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t name, xcb_atom_t type, int format,
                 const void* data, size_t units) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, name, type, static_cast<uint8_t>(format),
                        static_cast<uint32_t>(units), data);
}

xcb_window_t MakeWindow(xcb_connection_t* c, xcb_screen_t* screen, xcb_window_t parent, int16_t x,
                        int16_t y, uint16_t width, uint16_t height) {
    xcb_window_t w = xcb_generate_id(c);
    uint32_t values[] = {screen->white_pixel};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, parent, x, y, width, height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL,
                      values);
    return w;
}

} // namespace

int main(int argc, char** argv) {
    const char* title = nullptr;
    const char* wmName = nullptr;
    std::string className = "ForeignWindow";
    bool map = true, framed = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--title" && i + 1 < argc)
            title = argv[++i];
        else if (arg == "--wm-name" && i + 1 < argc)
            wmName = argv[++i];
        else if (arg == "--class" && i + 1 < argc)
            className = argv[++i];
        else if (arg == "--no-map")
            map = false;
        else if (arg == "--framed")
            framed = true;
    }

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;

    xcb_window_t frame =
        framed ? MakeWindow(c, screen, screen->root, 40, 40, 320, 220) : screen->root;
    xcb_window_t window = MakeWindow(c, screen, frame, framed ? 0 : 40, framed ? 20 : 40, 300, 200);
    xcb_window_t child = MakeWindow(c, screen, window, 10, 10, 50, 50);

    if (title)
        SetProperty(c, window, Atom(c, "_NET_WM_NAME"), Atom(c, "UTF8_STRING"), 8, title,
                    std::strlen(title));
    if (wmName)
        SetProperty(c, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, wmName, std::strlen(wmName));
    std::string wmClass = std::string("foreign") + '\0' + className + '\0';
    SetProperty(c, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, wmClass.data(), wmClass.size());
    uint32_t pid = static_cast<uint32_t>(getpid());
    SetProperty(c, window, Atom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, &pid, 1);
    if (framed) {
        uint32_t state[] = {1, XCB_NONE}; // NormalState, no icon window
        xcb_atom_t wmState = Atom(c, "WM_STATE");
        SetProperty(c, window, wmState, wmState, 32, state, 2);
    }
    xcb_map_window(c, child);
    if (map) {
        xcb_map_window(c, window);
        if (framed)
            xcb_map_window(c, frame);
    }
    // A round trip: everything above has reached the server before the ids are told.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    std::printf("%u %u\n", window, child);
    std::fflush(stdout);
    char buffer[256];
    while (read(0, buffer, sizeof buffer) > 0) {
    }
    xcb_disconnect(c);
    return 0;
}
