/*
 * Hands out Qt's own X11 connection and interns atoms on it.
 */
#include "platform/x11/x11_connection.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstring>
#include <map>
#include <string>
#include <xcb/xcb.h>

namespace x11 {

xcb_connection_t* Connection() {
    if (!qApp)
        return nullptr;
    // Null when Qt runs on a platform other than X11.
    auto* native = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return native ? native->connection() : nullptr;
}

std::uint32_t Atom(xcb_connection_t* c, const char* name) {
    static std::map<std::string, xcb_atom_t> known;
    if (auto it = known.find(name); it != known.end())
        return it->second;
    auto reply =
        Fetch(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
              xcb_intern_atom_reply);
    // A failure stays out of the cache, so a later call asks again; successes are kept by name
    // alone, whatever the connection.
    if (!reply)
        return XCB_ATOM_NONE;
    known[name] = reply->atom;
    return reply->atom;
}

} // namespace x11
