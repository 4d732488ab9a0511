/*
 * Keeps a list of the windows made on the root by reading X events on one connection and asking
 * for titles over a second, `titles_`. The constructor selects the events and ties the
 * connection's socket to Qt's event loop; from then on Poll drains the queue and updates
 * `windows_`. An entry is added on the create event, amended by later title changes, and kept,
 * marked, after the window has gone.
 */
#include "tests/support/root_watcher.h"

#include <xcb/xcb.h>

#include "tests/support/xcb_reply.h"

struct RootWatcher::Connection {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
};

RootWatcher::RootWatcher(const std::string& display)
    : connection_(std::make_unique<Connection>()), titles_(display) {
    connection_->c = xcb_connect(display.c_str(), nullptr);
    // After a failed connection there is no notifier, Poll returns at once and the list stays
    // empty.
    if (xcb_connection_has_error(connection_->c))
        return;
    connection_->root = xcb_setup_roots_iterator(xcb_get_setup(connection_->c)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_->c, connection_->root, XCB_CW_EVENT_MASK, &mask);
    // A round trip: from here on the server reports every window made.
    XcbReply<xcb_get_input_focus_reply_t>(
        xcb_get_input_focus_reply(connection_->c, xcb_get_input_focus(connection_->c), nullptr));
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_->c),
                                                  QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Poll(); });
}

RootWatcher::~RootWatcher() {
    // The notifier watches the connection's descriptor, so it must go before the disconnect closes
    // it.
    notifier_.reset();
    xcb_disconnect(connection_->c);
}

void RootWatcher::Poll() {
    if (xcb_connection_has_error(connection_->c))
        return;
    // Read until null: the notifier fires for data on the socket, not for events xcb has already
    // moved into its own queue.
    while (XcbReply<xcb_generic_event_t> owned{xcb_poll_for_event(connection_->c)}) {
        xcb_generic_event_t* event = owned.get();
        // The top bit marks events sent by another client; they are handled alike.
        switch (event->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
            if (created->parent != connection_->root || created->override_redirect)
                break;
            // Told of its title's changes first, so that a title set just after is not missed.
            const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(connection_->c, created->window, XCB_CW_EVENT_MASK, &mask);
            // The request has to leave this connection before the title is read over the other
            // one.
            xcb_flush(connection_->c);
            windows_.push_back({created->window, titles_.Title(created->window), false});
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            auto* changed = reinterpret_cast<xcb_property_notify_event_t*>(event);
            for (Window& window : windows_)
                if (window.id == changed->window && !window.destroyed) {
                    std::string title = titles_.Title(window.id);
                    // An empty answer, as from a window already gone, must not wipe the last title
                    // known.
                    if (!title.empty())
                        window.title = title;
                }
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            auto* destroyed = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
            for (Window& window : windows_)
                if (window.id == destroyed->window)
                    window.destroyed = true;
            break;
        }
        default:
            break;
        }
    }
}
