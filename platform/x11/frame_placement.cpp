#include "platform/x11/frame_placement.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <xcb/xcb.h>

#include "platform/x11/x11_connection.h"

// The program asks for its windows' places with its own requests on Qt's connection: Qt's own
// would move a window back to the last place Qt saw confirmed (a resize keeps that position), and
// before the frame exists Qt cannot tell the frame's place from the client's.

namespace {

using x11::Connection;
using x11::Fetch;

xcb_window_t RootWindow(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// A property of 32-bit values; empty when the window has none.
std::vector<std::uint32_t> Values(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name,
                                  xcb_atom_t type, std::uint32_t count) {
    auto reply =
        Fetch(c, xcb_get_property(c, 0, window, name, type, 0, count), xcb_get_property_reply);
    std::vector<std::uint32_t> values;
    if (reply && reply->format == 32) {
        auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        values.assign(data, data + xcb_get_property_value_length(reply.get()) / 4);
    }
    return values;
}

// The frame the window manager drew around the window, as it tells it (EWMH).
std::optional<QMargins> FrameExtents(xcb_connection_t* c, xcb_window_t window) {
    auto v = Values(c, window, x11::Atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 4);
    if (v.size() != 4)
        return std::nullopt;
    // left, right, top, bottom
    return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                    static_cast<int>(v[3]));
}

bool ManagerTellsFrameExtents(xcb_connection_t* c) {
    auto supported = Values(c, RootWindow(c), x11::Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 4096);
    return std::find(supported.begin(), supported.end(), x11::Atom(c, "_NET_FRAME_EXTENTS")) !=
           supported.end();
}

// A window manager that does not tell its frames: the root's child that holds the window is the
// frame, its border included.
QMargins FrameFromTree(xcb_connection_t* c, xcb_window_t window) {
    xcb_window_t frame = window;
    for (int depth = 0; depth < 8; ++depth) {
        auto tree = Fetch(c, xcb_query_tree(c, frame), xcb_query_tree_reply);
        if (!tree || tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            break;
        frame = tree->parent;
    }
    auto at = Fetch(c, xcb_translate_coordinates(c, window, frame, 0, 0),
                    xcb_translate_coordinates_reply);
    auto outer = Fetch(c, xcb_get_geometry(c, frame), xcb_get_geometry_reply);
    auto inner = Fetch(c, xcb_get_geometry(c, window), xcb_get_geometry_reply);
    if (frame == window || !at || !outer || !inner)
        return {};
    int border = outer->border_width;
    return QMargins(at->dst_x + border, at->dst_y + border,
                    outer->width + border - at->dst_x - inner->width,
                    outer->height + border - at->dst_y - inner->height);
}

// Whether the window manager reads a requested position as the client's own corner (static
// gravity) rather than the frame's (north-west, the default).
bool PositionsClient(xcb_connection_t* c, xcb_window_t window) {
    constexpr std::uint32_t kWinGravityFlag = 1u << 9;
    constexpr std::uint32_t kStaticGravity = 10;
    auto hints = Values(c, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 18);
    return hints.size() == 18 && (hints[0] & kWinGravityFlag) && hints[17] == kStaticGravity;
}

std::vector<FramePlacement*>& Placements() {
    static std::vector<FramePlacement*> placements;
    return placements;
}

FramePlacement* PlacementOf(xcb_window_t window) {
    for (FramePlacement* placement : Placements())
        if (placement->NativeId() == window)
            return placement;
    return nullptr;
}

// Sees the window system's events before Qt handles them, in the order they came.
class WindowSystemEvents : public QAbstractNativeEventFilter {
  public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const bool synthetic = event->response_type & 0x80;
        switch (event->response_type & 0x7f) {
        case XCB_CONFIGURE_NOTIFY: {
            auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(event);
            if (FramePlacement* placement = PlacementOf(e->window);
                placement && e->event == e->window)
                placement->Configured(QPoint(e->x, e->y), synthetic);
            break;
        }
        case XCB_REPARENT_NOTIFY: {
            auto* e = reinterpret_cast<xcb_reparent_notify_event_t*>(event);
            if (FramePlacement* placement = PlacementOf(e->window);
                placement && e->event == e->window)
                placement->Reparented(e->parent == RootWindow(Connection()));
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            auto* e = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (FramePlacement* placement = PlacementOf(e->window);
                placement && e->atom == x11::Atom(Connection(), "_NET_FRAME_EXTENTS"))
                placement->FrameExtentsChanged();
            break;
        }
        default:
            break;
        }
        return false;
    }
};

std::unique_ptr<WindowSystemEvents>& EventsFilter() {
    static std::unique_ptr<WindowSystemEvents> filter;
    return filter;
}

} // namespace

FramePlacement::FramePlacement(QWidget* window, bool fixed, std::function<void()> moved)
    : window_(window), fixed_(fixed), moved_(std::move(moved)) {
    Placements().push_back(this);
    if (!EventsFilter() && Connection()) {
        EventsFilter() = std::make_unique<WindowSystemEvents>();
        qApp->installNativeEventFilter(EventsFilter().get());
    }
    window_->installEventFilter(this);
}

FramePlacement::~FramePlacement() {
    std::erase(Placements(), this);
    if (Placements().empty() && EventsFilter()) {
        if (qApp)
            qApp->removeNativeEventFilter(EventsFilter().get());
        EventsFilter().reset();
    }
}

unsigned FramePlacement::NativeId() const {
    return static_cast<unsigned>(window_->internalWinId());
}

double FramePlacement::Scale() const {
    return window_->devicePixelRatioF();
}

void FramePlacement::Place(const QRect& outer) {
    outer_ = outer;
    Request();
}

void FramePlacement::MoveTo(QPoint topLeft) {
    if (topLeft == outer_.topLeft())
        return;
    outer_.moveTopLeft(topLeft);
    Request();
}

void FramePlacement::Resize(QSize size) {
    if (size == outer_.size())
        return;
    outer_.setSize(size);
    Request();
}

void FramePlacement::Request() {
    xcb_connection_t* c = Connection();
    const double scale = Scale();
    if (!c || !NativeId()) {
        // Before the window is made, and on other window systems, Qt places it.
        QMargins frame = NativeId() ? window_->windowHandle()->frameMargins() : QMargins();
        QSize client = outer_.size().shrunkBy(frame);
        if (fixed_)
            window_->setFixedSize(client);
        else
            window_->resize(client);
        window_->move(outer_.topLeft());
        return;
    }
    const QMargins frame = frame_.value_or(QMargins());
    QPoint at(qRound(outer_.x() * scale), qRound(outer_.y() * scale));
    QSize client = QSize(qRound(outer_.width() * scale), qRound(outer_.height() * scale))
                       .shrunkBy(frame)
                       .expandedTo(QSize(1, 1));
    // The window manager keeps a fixed window to the size its hints give.
    if (fixed_) {
        QSize hinted(qRound(client.width() / scale), qRound(client.height() / scale));
        window_->windowHandle()->setMinimumSize(hinted);
        window_->windowHandle()->setMaximumSize(hinted);
    }
    if (PositionsClient(c, NativeId()))
        at += QPoint(frame.left(), frame.top());
    const std::uint32_t values[] = {
        static_cast<std::uint32_t>(at.x()), static_cast<std::uint32_t>(at.y()),
        static_cast<std::uint32_t>(client.width()), static_cast<std::uint32_t>(client.height())};
    xcb_configure_window(c, NativeId(),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    xcb_flush(c);
    asked_.push_back(outer_.topLeft());
}

// A window manager's synthetic event gives root coordinates (ICCCM), a real one coordinates in the
// parent the window had when it was sent: the root before the window is framed (events come in
// order), the frame after it, which may have moved since.
void FramePlacement::Configured(QPoint at, bool synthetic) {
    if (!frame_)
        return; // being framed: the frame's extents come next
    QPoint clientOnRoot = at;
    if (!synthetic && framed_) {
        xcb_connection_t* c = Connection();
        auto root = Fetch(c, xcb_translate_coordinates(c, NativeId(), RootWindow(c), 0, 0),
                          xcb_translate_coordinates_reply);
        if (!root)
            return;
        clientOnRoot = QPoint(root->dst_x, root->dst_y);
    }
    const double scale = Scale();
    QPoint outer(qRound((clientOnRoot.x() - frame_->left()) / scale),
                 qRound((clientOnRoot.y() - frame_->top()) / scale));
    // The window manager answers our requests in order, each possibly more than once.
    auto answer = std::find(asked_.begin(), asked_.end(), outer);
    if (answer != asked_.end()) {
        asked_.erase(asked_.begin(), answer);
        return;
    }
    if (outer == outer_.topLeft())
        return;
    asked_.clear();
    outer_.moveTopLeft(outer);
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (moved_)
                moved_();
        },
        Qt::QueuedConnection);
}

void FramePlacement::Reparented(bool toRoot) {
    framed_ = !toRoot;
    UpdateFrame();
}

void FramePlacement::FrameExtentsChanged() {
    UpdateFrame();
}

// A frame adopted or changed: the outer rectangle stays where the program put it, so the frame
// goes there and the client gives way to it.
void FramePlacement::UpdateFrame() {
    xcb_connection_t* c = Connection();
    std::optional<QMargins> frame = FrameExtents(c, NativeId());
    if (!frame && !framed_)
        frame = QMargins();
    else if (!frame && !ManagerTellsFrameExtents(c))
        frame = FrameFromTree(c, NativeId());
    if (frame == frame_)
        return;
    frame_ = frame;
    if (frame_)
        Request();
}

bool FramePlacement::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_)
        return false;
    if (event->type() == QEvent::WinIdChange) {
        // A new native window (Qt makes one again for some kinds of content): unframed as yet.
        framed_ = false;
        frame_ = QMargins();
        asked_.clear();
        if (NativeId())
            Request();
    } else if (event->type() == QEvent::Move && !Connection()) {
        QPoint at = window_->frameGeometry().topLeft();
        if (at != outer_.topLeft()) {
            outer_.moveTopLeft(at);
            if (moved_)
                moved_();
        }
    }
    return false;
}
