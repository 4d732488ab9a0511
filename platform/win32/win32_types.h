#pragma once
// The Win32 types the system calls take: window handles, points and rectangles.

#include <cstdint>

// A window handle: an X11 window id, or a runtime handle of one of the program's controls.
using HWND = std::int32_t;

struct POINT {
    std::int32_t x = 0, y = 0;
};

struct RECT {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// What GetWindowInfo reports: the window's outer and client rectangles in screen coordinates.
struct WINDOWINFO {
    std::uint32_t cbSize = 0;
    RECT rcWindow;
    RECT rcClient;
};

// Called once per top-level window with the caller's value; a zero result stops the listing.
using WNDENUMPROC = int (*)(HWND window, std::intptr_t context);
