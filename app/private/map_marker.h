#pragma once
// The marker "标签1" shown centred on the cursor where the user presses on the map.

#include <cstdint>

struct Point {
    std::int32_t x = 0, y = 0;
};

// The browser's left-button event; the press goes on to the page afterwards.
void OnMapLeftButtonDown(int x, int y, int keyState);

// The cursor relative to the window's client area; in screen coordinates for 0.
Point CursorPosInWindow(int window = 0);
// The client area's top-left corner on the screen; for 0, that of the window with the focus.
Point ClientOriginOnScreen(int window = 0);
