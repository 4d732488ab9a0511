/*
 * Drives the X server from the test's side: runs a helper process that owns a window, and sends
 * pointer, button and close requests over a separate xcb connection. The input functions end with
 * a round trip, so the server has handled the request when they return, though the program under
 * test may not have reacted yet. ForeignWindow reads its window ids from the helper's output and
 * later polls the server with them until the window is gone.
 */
#include "tests/support/x_desktop.h"

#include <QCoreApplication>
#include <cstring>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include "tests/support/wait.h"
#include "tests/support/xcb_reply.h"

namespace {

// The test's own connection, apart from Qt's: what goes through it reaches the program the way
// another client's requests do.
xcb_connection_t* Connection() {
    // Opened on first use with the display named by DISPLAY, so that variable must be set before
    // any call here.
    static xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    return connection;
}

xcb_window_t Root() {
    return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root;
}

// The server handles one client's requests in order, so a reply to this cheap query means the
// earlier ones are done.
void Sync() {
    XcbReply<xcb_get_input_focus_reply_t>(
        xcb_get_input_focus_reply(Connection(), xcb_get_input_focus(Connection()), nullptr));
}

xcb_atom_t Atom(const char* name) {
    XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        Connection(),
        xcb_intern_atom(Connection(), 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Taking the error here keeps it out of the connection's event queue.
bool Exists(xcb_window_t window) {
    xcb_generic_error_t* error = nullptr;
    XcbReply<xcb_get_geometry_reply_t> reply(
        xcb_get_geometry_reply(Connection(), xcb_get_geometry(Connection(), window), &error));
    XcbReply<xcb_generic_error_t> owned(error);
    return reply != nullptr;
}

} // namespace

ForeignWindow::ForeignWindow(const std::vector<std::u16string>& arguments)
    : process_(std::make_unique<QProcess>()) {
    QStringList list;
    for (const auto& argument : arguments)
        list.append(QString::fromStdU16String(argument));
    process_->start(QString::fromUtf8(LOXTRA_TEST_DIR "/foreign_window"), list);
    if (!process_->waitForStarted(10000))
        return;
    WaitUntil([this] { return process_->canReadLine() || process_->state() != QProcess::Running; },
              std::chrono::seconds(10));
    // "4194305 4194306" gives window_ 4194305 and child_ 4194306; empty output splits into one
    // item, so both stay 0 and started() is false.
    QList<QByteArray> ids = process_->readLine().trimmed().split(' ');
    if (ids.size() == 2) {
        window_ = ids[0].toInt();
        child_ = ids[1].toInt();
    }
}

ForeignWindow::~ForeignWindow() {
    Close();
}

int ForeignWindow::pid() const {
    return static_cast<int>(process_->processId());
}

bool ForeignWindow::running() const {
    return process_->state() == QProcess::Running;
}

void ForeignWindow::Close() {
    if (process_->state() != QProcess::NotRunning) {
        process_->closeWriteChannel();
        if (!process_->waitForFinished(10000))
            process_->kill();
        process_->waitForFinished(5000);
    }
    // The server may drop the windows slightly after the process exits.
    if (window_ != 0)
        WaitUntil([this] { return !Exists(static_cast<xcb_window_t>(window_)); },
                  std::chrono::seconds(10));
}

void MovePointer(int x, int y) {
    xcb_warp_pointer(Connection(), XCB_NONE, Root(), 0, 0, 0, 0, static_cast<std::int16_t>(x),
                     static_cast<std::int16_t>(y));
    Sync();
}

void ClickLeftButton() {
    for (std::uint8_t type : {std::uint8_t{XCB_BUTTON_PRESS}, std::uint8_t{XCB_BUTTON_RELEASE}}) {
        xcb_test_fake_input(Connection(), type, 1, XCB_CURRENT_TIME, Root(), 0, 0, 0);
        Sync();
    }
}

void SendDeleteWindow(int window) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window);
    event.type = Atom("WM_PROTOCOLS");
    event.data.data32[0] = Atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    xcb_send_event(Connection(), 0, event.window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    Sync();
}
