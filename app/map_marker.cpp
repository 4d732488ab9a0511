/*
 * Places the marker label under the cursor when the browser is pressed. The handler takes the
 * cursor in screen coordinates, subtracts the browser's client origin, adds the browser's own
 * position in MapWindow and writes the result back as the label's position.
 */
#include "app/private/map_marker.h"

#include "app/names.h"
#include "platform/ui/ui.h"
#include "platform/win32/win32_windows.h"

void OnMapLeftButtonDown(int /*x*/, int /*y*/, int /*keyState*/) {
    // The cursor as it is now places the marker, not the position the event carries.
    const ComponentRef marker{kMapWindow, kMarker};
    const ComponentRef browser{kMapWindow, kBrowser};
    WriteComponentProperty(marker, kPropVisible, true);
    Point p = CursorPosInWindow(GetComponentHandle(browser));
    double left = ReadComponentProperty(browser, kPropLeft).ToInt() + static_cast<double>(p.x);
    // Half the label's width of 16 centres it: with the browser at 0 and the cursor at 100, the
    // left edge becomes 92.
    WriteComponentProperty(marker, kPropLeft, TruncateToInteger(left - 8.0));
    double top = ReadComponentProperty(browser, kPropTop).ToInt() + static_cast<double>(p.y);
    WriteComponentProperty(marker, kPropTop, TruncateToInteger(top - 8.0));
}

Point CursorPosInWindow(int window) {
    Point origin;
    if (window != 0)
        origin = ClientOriginOnScreen(window);
    POINT cursor;
    GetCursorPos(&cursor);
    return {TruncateToInteger(static_cast<double>(cursor.x) - origin.x),
            TruncateToInteger(static_cast<double>(cursor.y) - origin.y)};
}

Point ClientOriginOnScreen(int window) {
    if (window == 0)
        window = GetFocus();
    POINT point;
    ClientToScreen(window, &point);
    return {point.x, point.y};
}
