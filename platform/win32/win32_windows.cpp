// The window calls over the X11 display (Qt's own connection, so that our requests queue behind
// the ones Qt made for the program's windows) and over the program's own widgets.

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

#include "platform/ui/handles.h"
#include "platform/ui/loaded_windows.h"
#include "platform/ui/ui_session.h"
#include "platform/win32/win32_windows.h"
#include "platform/x11/x11_connection.h"

namespace {

using x11::Atom;
using x11::Connection;
using x11::Fetch;
template <typename T> using XcbPtr = x11::Reply<T>;

std::vector<xcb_window_t> Roots(xcb_connection_t* c) {
    std::vector<xcb_window_t> roots;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it))
        roots.push_back(it.data->root);
    return roots;
}

// The program works in Qt's device-independent pixels, as its widgets do; the X server counts the
// screen's own, `devicePixelRatio` of them to one of ours under a scale factor (QT_SCALE_FACTOR, a
// HiDPI screen). Each screen keeps its origin, as Qt has it.
struct ScreenScale {
    QPoint origin;
    qreal factor = 1; // ours per screen pixel
};

ScreenScale ScaleAt(QPoint native) {
    QScreen* primary = QGuiApplication::primaryScreen();
    for (QScreen* screen : QGuiApplication::screens()) {
        QRect logical = screen->geometry();
        if (QRect(logical.topLeft(), logical.size() * screen->devicePixelRatio()).contains(native))
            return {logical.topLeft(), 1 / screen->devicePixelRatio()};
    }
    return primary ? ScreenScale{primary->geometry().topLeft(), 1 / primary->devicePixelRatio()}
                   : ScreenScale{};
}

QPoint FromScreenPixels(QPoint native) {
    ScreenScale scale = ScaleAt(native);
    return (native - scale.origin) * scale.factor + scale.origin;
}

// Window ids leave the top three bits clear; anything else is no window of the display.
bool CouldBeXWindow(HWND window) {
    return window > 0 && window < runtime::kControlHandleBase;
}

struct Property {
    bool windowExists = false;
    xcb_atom_t type = XCB_ATOM_NONE;
    std::string bytes;
};

Property ReadProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name) {
    Property property;
    if (name == XCB_ATOM_NONE)
        return property;
    // Long enough for any title or class the desktop holds (in 32-bit units).
    auto reply =
        Fetch(c, xcb_get_property(c, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
              xcb_get_property_reply);
    if (!reply)
        return property;
    property.windowExists = true;
    property.type = reply->type;
    int length = xcb_get_property_value_length(reply.get());
    if (reply->type != XCB_ATOM_NONE && length > 0)
        property.bytes.assign(static_cast<const char*>(xcb_get_property_value(reply.get())),
                              static_cast<std::size_t>(length));
    return property;
}

// With a reparenting window manager a child of the root is its frame; the application's window
// (the one with WM_STATE, as ICCCM has it) lies below it and is the one the program deals with.
xcb_window_t ClientWindow(xcb_connection_t* c, xcb_window_t topLevel, xcb_atom_t wmState) {
    if (wmState == XCB_ATOM_NONE || ReadProperty(c, topLevel, wmState).type != XCB_ATOM_NONE)
        return topLevel;
    std::vector<xcb_window_t> level{topLevel};
    for (int depth = 0; depth < 3 && !level.empty(); ++depth) {
        std::vector<xcb_window_t> next;
        for (xcb_window_t parent : level) {
            auto tree = Fetch(c, xcb_query_tree(c, parent), xcb_query_tree_reply);
            if (!tree)
                continue;
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            int count = xcb_query_tree_children_length(tree.get());
            for (int i = 0; i < count; ++i) {
                if (ReadProperty(c, children[i], wmState).type != XCB_ATOM_NONE)
                    return children[i];
                next.push_back(children[i]);
            }
        }
        level = std::move(next);
    }
    return topLevel;
}

QString Utf16Title(xcb_connection_t* c, xcb_window_t window) {
    Property title = ReadProperty(c, window, Atom(c, "_NET_WM_NAME"));
    if (!title.bytes.empty())
        return QString::fromUtf8(title.bytes.data(), static_cast<qsizetype>(title.bytes.size()));
    Property legacy = ReadProperty(c, window, XCB_ATOM_WM_NAME);
    if (legacy.type == Atom(c, "UTF8_STRING"))
        return QString::fromUtf8(legacy.bytes.data(), static_cast<qsizetype>(legacy.bytes.size()));
    return QString::fromLatin1(legacy.bytes.data(), static_cast<qsizetype>(legacy.bytes.size()));
}

QString TitleOf(HWND window) {
    if (QWidget* widget = runtime::WidgetOfHandle(window))
        return widget->isWindow() ? widget->windowTitle() : QString();
    xcb_connection_t* c = Connection();
    if (!c || !CouldBeXWindow(window))
        return {};
    return Utf16Title(c, static_cast<xcb_window_t>(window));
}

} // namespace

int EnumWindows(WNDENUMPROC callback, std::intptr_t context) {
    if (!callback)
        return 0;
    std::vector<HWND> windows;
    if (xcb_connection_t* c = Connection()) {
        xcb_atom_t wmState = Atom(c, "WM_STATE");
        for (xcb_window_t root : Roots(c)) {
            auto tree = Fetch(c, xcb_query_tree(c, root), xcb_query_tree_reply);
            if (!tree)
                continue;
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            // The server lists the bottom one first.
            for (int i = xcb_query_tree_children_length(tree.get()) - 1; i >= 0; --i)
                windows.push_back(static_cast<HWND>(ClientWindow(c, children[i], wmState)));
        }
    } else {
        for (QWidget* widget : runtime::LoadedWindowWidgets())
            windows.push_back(runtime::HandleOf(widget));
    }
    for (HWND window : windows)
        if (!callback(window, context))
            return 0;
    return 1;
}

namespace {

// An X window's size and border, and where a point of it lies on the root, in our pixels; nullopt
// when the id is no window (or went away while it was asked about).
struct XPlacement {
    int width, height, border;
    QPoint onRoot;
};

std::optional<XPlacement> PlaceOnRoot(HWND window, QPoint point) {
    xcb_connection_t* c = Connection();
    if (!c || !CouldBeXWindow(window))
        return std::nullopt;
    auto id = static_cast<xcb_window_t>(window);
    auto geometry = Fetch(c, xcb_get_geometry(c, id), xcb_get_geometry_reply);
    if (!geometry)
        return std::nullopt;
    auto at = Fetch(c, xcb_translate_coordinates(c, id, geometry->root, 0, 0),
                    xcb_translate_coordinates_reply);
    if (!at)
        return std::nullopt;
    QPoint origin(at->dst_x, at->dst_y);
    qreal factor = ScaleAt(origin).factor;
    return XPlacement{qRound(geometry->width * factor), qRound(geometry->height * factor),
                      qRound(geometry->border_width * factor), FromScreenPixels(origin) + point};
}

} // namespace

int GetWindowInfo(HWND window, WINDOWINFO* info) {
    if (window == 0)
        return 0;
    WINDOWINFO found;
    found.cbSize = info ? info->cbSize : 0;
    if (QWidget* widget = runtime::WidgetOfHandle(window)) {
        QRect outer = widget->isWindow() ? widget->frameGeometry()
                                         : QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        QRect client(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        found.rcWindow = {outer.left(), outer.top(), outer.left() + outer.width(),
                          outer.top() + outer.height()};
        found.rcClient = {client.left(), client.top(), client.left() + client.width(),
                          client.top() + client.height()};
    } else {
        auto placed = PlaceOnRoot(window, QPoint(0, 0));
        if (!placed)
            return 0;
        int left = placed->onRoot.x(), top = placed->onRoot.y();
        found.rcClient = {left, top, left + placed->width, top + placed->height};
        found.rcWindow = {left - placed->border, top - placed->border,
                          left + placed->width + placed->border,
                          top + placed->height + placed->border};
    }
    if (info)
        *info = found;
    return 1;
}

std::uint32_t GetWindowThreadProcessId(HWND window, std::uint32_t* processId) {
    std::uint32_t pid = 0;
    if (runtime::WidgetOfHandle(window)) {
        pid = static_cast<std::uint32_t>(getpid());
    } else if (xcb_connection_t* c = Connection(); c && CouldBeXWindow(window)) {
        Property property =
            ReadProperty(c, static_cast<xcb_window_t>(window), Atom(c, "_NET_WM_PID"));
        if (property.type == XCB_ATOM_CARDINAL && property.bytes.size() >= 4)
            std::memcpy(&pid, property.bytes.data(), 4);
    }
    if (processId)
        *processId = pid;
    if (pid == 0)
        return 0;
    // Another process's windows are taken as made by its main thread, whose id is the process's.
    return pid == static_cast<std::uint32_t>(getpid())
               ? static_cast<std::uint32_t>(runtime::UiThreadId())
               : pid;
}

int GetWindowTextLengthW(HWND window) {
    return static_cast<int>(TitleOf(window).size());
}

int GetWindowTextW(HWND window, char16_t* buffer, int maxCount) {
    if (!buffer || maxCount <= 0)
        return 0;
    QString title = TitleOf(window);
    int count = std::min(static_cast<int>(title.size()), maxCount - 1);
    std::memcpy(buffer, title.utf16(), static_cast<std::size_t>(count) * sizeof(char16_t));
    const char16_t zero = 0;
    std::memcpy(buffer + count, &zero, sizeof zero);
    return count;
}

int GetClassNameA(HWND window, char* buffer, int maxCount) {
    if (!buffer || maxCount <= 0)
        return 0;
    std::string name;
    if (QWidget* widget = runtime::WidgetOfHandle(window); widget && !widget->isWindow()) {
        name = widget->metaObject()->className();
    } else if (xcb_connection_t* c = Connection(); c && CouldBeXWindow(window)) {
        // WM_CLASS holds the instance name and the class name, each ending in a zero byte.
        Property property = ReadProperty(c, static_cast<xcb_window_t>(window), XCB_ATOM_WM_CLASS);
        if (!property.windowExists)
            return 0;
        std::size_t end = property.bytes.find('\0');
        if (end != std::string::npos)
            name = property.bytes.substr(end + 1, property.bytes.find('\0', end + 1) - end - 1);
    } else if (widget) {
        name = widget->metaObject()->className();
    } else {
        return 0;
    }
    int count = std::min(static_cast<int>(name.size()), maxCount - 1);
    std::memcpy(buffer, name.data(), static_cast<std::size_t>(count));
    buffer[count] = '\0';
    return count;
}

int GetCursorPos(POINT* point) {
    if (!point)
        return 0;
    if (xcb_connection_t* c = Connection()) {
        for (xcb_window_t root : Roots(c)) {
            auto pointer = Fetch(c, xcb_query_pointer(c, root), xcb_query_pointer_reply);
            if (pointer && pointer->same_screen) {
                QPoint at = FromScreenPixels(QPoint(pointer->root_x, pointer->root_y));
                *point = {at.x(), at.y()};
                return 1;
            }
        }
        return 0;
    }
    QPoint at = QCursor::pos();
    *point = {at.x(), at.y()};
    return 1;
}

HWND GetFocus() {
    // The control is the focus widget's ancestor that lies directly in a window: the browser's
    // focus is on a render widget inside its view.
    QWidget* widget = QApplication::focusWidget();
    while (widget && !widget->isWindow() && widget->parentWidget() &&
           !widget->parentWidget()->isWindow())
        widget = widget->parentWidget();
    return widget ? runtime::HandleOf(widget) : 0;
}

int ClientToScreen(HWND window, POINT* point) {
    if (!point || window == 0)
        return 0;
    if (QWidget* widget = runtime::WidgetOfHandle(window)) {
        QPoint at = widget->mapToGlobal(QPoint(point->x, point->y));
        *point = {at.x(), at.y()};
        return 1;
    }
    auto placed = PlaceOnRoot(window, QPoint(point->x, point->y));
    if (!placed)
        return 0;
    *point = {placed->onRoot.x(), placed->onRoot.y()};
    return 1;
}
