#pragma once
// The window handles the Win32 calls hand out for the runtime's windows and controls.

class QWidget;

namespace runtime {

// Handles: a top-level window's is its window-system id; controls get runtime handles from a
// range that X11 ids never use (X11 ids leave the top three bits clear).
constexpr int kControlHandleBase = 0x40000000;
int HandleOf(QWidget* widget);
// The program's own window or control with that handle, nullptr otherwise.
QWidget* WidgetOfHandle(int handle);
// Drops the controls' handles when the runtime detaches.
void ForgetControlHandles();

} // namespace runtime
