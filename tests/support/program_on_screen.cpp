/*
 * Finds the program's windows by title through X11Client and judges what they show by the colours
 * of grabbed pixels. Positions are given in the program's pixels and multiplied by `scale` to
 * reach screen pixels. ChoosePointOnMap joins the steps: it looks the view up afresh on every try,
 * waits for the zoom control's colours, then clicks the middle. A missing window comes back as an
 * empty rectangle or a null point, not as an error.
 */
#include "tests/support/program_on_screen.h"

#include <QColor>
#include <QImage>

#include "tests/support/wait.h"

namespace {

// The page's size in the program's pixels: the browser view fills the window's width and the
// top 642 rows of its client area.
constexpr int kViewWidth = 892, kViewHeight = 642;

bool Near(QRgb pixel, int grey, int tolerance) {
    return std::abs(qRed(pixel) - grey) <= tolerance &&
           std::abs(qGreen(pixel) - grey) <= tolerance &&
           std::abs(qBlue(pixel) - grey) <= tolerance;
}

} // namespace

QRect MapViewOnScreen(X11Client& x, double scale) {
    // A zero limit still makes one pass over the windows, so the waiting is left to the caller's
    // own loop.
    auto window = x.WaitForWindow(Utf8(u8"地图"), std::chrono::milliseconds(0));
    if (!window)
        return {};
    QRect geometry = x.Geometry(*window);
    if (geometry.isEmpty())
        return {};
    // At scale 1.5 the view is 1338 by 963 screen pixels.
    return QRect(geometry.topLeft(),
                 QSize(qRound(kViewWidth * scale), qRound(kViewHeight * scale)));
}

bool ZoomControlShows(X11Client& x, const QRect& view, double scale) {
    // Leaflet puts the control 10 px in from the corner: a 30 px white button holding "+".
    QRect corner(view.topLeft(), QSize(qRound(120 * scale), qRound(120 * scale)));
    QImage image = x.Grab(corner);
    if (image.isNull())
        return false;
    auto at = [&](int px, int py) { return image.pixel(qRound(px * scale), qRound(py * scale)); };
    // The ground must lie within 213 to 229 in all channels and the button at 247 or more. A white
    // view fails the first probe, a black one both.
    if (!Near(at(100, 100), 0xdd, 8) || !Near(at(16, 16), 0xff, 8))
        return false;
    for (int py = 20; py <= 34; ++py)
        for (int px = 20; px <= 34; ++px)
            if (Near(at(px, py), 0, 0x40))
                return true;
    return false;
}

QRect MarkerOnScreen(X11Client& x, const QRect& view) {
    QImage image = x.Grab(view);
    // Starts null; uniting a null QRect with another gives the other, so the first red pixel sets
    // the box and later ones widen it.
    QRect found;
    for (int py = 0; py < image.height(); ++py)
        for (int px = 0; px < image.width(); ++px) {
            QRgb pixel = image.pixel(px, py);
            if (qRed(pixel) == 255 && qGreen(pixel) == 0 && qBlue(pixel) == 0)
                found |= QRect(px, py, 1, 1);
        }
    return found.translated(view.topLeft());
}

QPoint MainWindowPointOnScreen(X11Client& x, QPoint client, double scale) {
    QRect geometry = x.GeometryOf("Loxtra");
    return geometry.isEmpty() ? QPoint() : geometry.topLeft() + client * scale;
}

void ClickMainWindowAt(X11Client& x, QPoint client, double scale) {
    QPoint at = MainWindowPointOnScreen(x, client, scale);
    x.ClickAt(at.x(), at.y());
}

bool ChoosePointOnMap(X11Client& x, std::chrono::milliseconds timeout, double scale) {
    QRect view;
    // The lambda writes the outer `view`, so the click uses the rectangle of the try that
    // succeeded.
    bool drawn = WaitUntil(
        [&] {
            view = MapViewOnScreen(x, scale);
            return !view.isEmpty() && ZoomControlShows(x, view, scale);
        },
        timeout);
    if (drawn) {
        x.ClickAt(view.center().x(), view.center().y());
        // The page records the point as the click's release reaches it.
        Pump(std::chrono::milliseconds(500));
    }
    return drawn;
}
