#pragma once
// Qt's connection to the X server and the little the platform's X11 pieces share over it. The
// xcb types are named here, not included: their header stays in the .cpp files.

#include <cstdint>
#include <cstdlib>
#include <memory>

struct xcb_connection_t;

namespace x11 {

// Qt's own connection, so that our requests queue behind the ones Qt made for the program's
// windows; nullptr when the program does not run on X11.
xcb_connection_t* Connection();

// Atoms live as long as the server; each name is asked for once. 0 (none) when it cannot be had.
std::uint32_t Atom(xcb_connection_t* c, const char* name);

// An xcb reply or error, freed with the holder.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

// Waits for the reply to a request; an error (no such window) is freed and gives nullptr.
template <typename T, typename Connection, typename Cookie, typename Error>
Reply<T> Fetch(Connection* c, Cookie cookie, T* (*replyOf)(Connection*, Cookie, Error**)) {
    Error* error = nullptr;
    Reply<T> reply(replyOf(c, cookie, &error));
    std::free(error);
    return reply;
}

} // namespace x11
