#pragma once
// The program's windows as the screen shows them, read from the X server the way a user sees
// them: where the map's browser view lies, whether the map page is drawn, where the red marker
// stands, where the main window's buttons are.

#include <QPoint>
#include <QRect>
#include <chrono>

#include "tests/support/x11_client.h"

// The browser view of the mapped window titled "地图" on the root, in the screen's pixels
// (`scale` of them per pixel of the program); empty when there is no such window.
QRect MapViewOnScreen(X11Client& x, double scale = 1);

// Whether the map page's zoom control is drawn in the view: its white button with a dark "+"
// over the map's grey ground. A view not yet drawn (white or black) does not count.
bool ZoomControlShows(X11Client& x, const QRect& view, double scale = 1);

// The bounding rectangle of the marker's pure red pixels in the view; empty when none shows.
QRect MarkerOnScreen(X11Client& x, const QRect& view);

// A point of the client area of the mapped window titled "Loxtra" (in the program's pixels) on
// the root; null when there is no such window. Without a window manager the client area starts
// at the window's origin.
QPoint MainWindowPointOnScreen(X11Client& x, QPoint client, double scale = 1);

// Clicks that point of the main window's client area, as the user clicks its buttons.
void ClickMainWindowAt(X11Client& x, QPoint client, double scale = 1);

// Waits until the map is drawn, then clicks its middle, as the user chooses a point; whether the
// map was drawn in time.
bool ChoosePointOnMap(X11Client& x, std::chrono::milliseconds timeout, double scale = 1);
