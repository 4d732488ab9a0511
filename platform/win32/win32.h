#pragma once
// The system calls the program makes on windows, the cursor and UTF-16 text: over the X11 display
// for every window of the desktop, and over the program's own controls (runtime handles).
// Positions and sizes are in the program's pixels, those its widgets have, under any display
// scaling: the screen's own pixels are converted, so that the calls agree with one another.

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

// Every top-level window of the display, of any process, mapped or not, topmost first. Non-zero
// when the listing ran to its end.
int EnumWindows(WNDENUMPROC callback, std::intptr_t context);

// Non-zero for an existing window (top-level or child, of any process) or control; fills `info`.
int GetWindowInfo(HWND window, WINDOWINFO* info);

// The id of the thread that made the window; *processId (when given) receives its process id.
// 0 and 0 for a handle that is no window.
std::uint32_t GetWindowThreadProcessId(HWND window, std::uint32_t* processId);

// The title's length in UTF-16 units; 0 for no title or no window.
int GetWindowTextLengthW(HWND window);
// Copies at most maxCount - 1 units of the title and a zero unit; the units copied.
int GetWindowTextW(HWND window, char16_t* buffer, int maxCount);
// Copies at most maxCount - 1 bytes of the class name and a zero byte; the bytes copied, 0 when
// the handle is no window.
int GetClassNameA(HWND window, char* buffer, int maxCount);

// UTF-16 into a code page (0: the system ANSI code page). wideCount -1 takes the units up to and
// including the first zero unit. With outSize 0 it gives the bytes needed; otherwise the bytes
// written, 0 when they do not fit or the code page is not known. A character the code page lacks
// becomes its default character; `defaultChar` and `usedDefault` are not supported and ignored.
int WideCharToMultiByte(unsigned codePage, std::uint32_t flags, const char16_t* wide, int wideCount,
                        char* out, int outSize, const char* defaultChar, int* usedDefault);

// Units before the first zero unit; 0 for a null address.
int lstrlenW(const char16_t* units);

// The cursor's screen position.
int GetCursorPos(POINT* point);
// The program's control (or window) with the keyboard focus, 0 when none has it.
HWND GetFocus();
// Turns a point in the window's client area into screen coordinates.
int ClientToScreen(HWND window, POINT* point);
