#pragma once
// The system calls the program makes on windows and the cursor: over the X11 display for every
// window of the desktop, and over the program's own controls (runtime handles).
// Positions and sizes are in the program's pixels, those its widgets have, under any display
// scaling: the screen's own pixels are converted, so that the calls agree with one another.

#include <cstdint>

#include "platform/win32/win32_types.h"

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

// The cursor's screen position.
int GetCursorPos(POINT* point);
// The program's control (or window) with the keyboard focus, 0 when none has it.
HWND GetFocus();
// Turns a point in the window's client area into screen coordinates.
int ClientToScreen(HWND window, POINT* point);
