// The marker under display scaling: the program at Qt's scale factors 1, 1.5 and 2, each on a
// screen that many times 1920x1080 (as a HiDPI desktop is), pressed through the X server. The red
// square shows centred on every press, in the screen's own pixels.

#include <QString>
#include <gtest/gtest.h>

#include "tests/support/program_on_screen.h"
#include "tests/support/program_process.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/ui/gui.h"
#include "tests/support/x11_client.h"
#include "tests/support/xvfb_server.h"

namespace {

using namespace std::chrono_literals;

class MarkerScaling : public testing::TestWithParam<double> {};

TEST_P(MarkerScaling, TheMarkerIsCentredOnEveryPress) {
    const double scale = GetParam();
    XvfbServer server(QStringLiteral("%1x%2x24")
                          .arg(qRound(1920 * scale))
                          .arg(qRound(1080 * scale))
                          .toStdString());
    ASSERT_FALSE(server.display().empty());
    X11Client x(server.display());
    ScopedEnvironment scaled({{"QT_SCALE_FACTOR", QString::number(scale).toStdString()}});
    ProgramProcess program(server.display());
    QRect view;
    ASSERT_TRUE(WaitUntil(
        [&] {
            view = MapViewOnScreen(x, scale);
            return !view.isEmpty() && ZoomControlShows(x, view, scale);
        },
        60s))
        << "the map was not drawn";

    // Points of the view in the screen's pixels, odd ones among them: at 1.5 they fall between
    // the program's pixels.
    const QPoint presses[] = {{301, 203}, {640, 451}, {97, 598}, {1201, 901}};
    const int side = qRound(16 * scale);
    for (QPoint offset : presses) {
        QPoint press = view.topLeft() + offset;
        if (!view.contains(press))
            continue;
        SCOPED_TRACE(testing::Message() << "press at " << offset.x() << "," << offset.y());
        x.ClickAt(press.x(), press.y());
        QRect marker;
        // Centred: the square's middle within one of the program's pixels of the pressed one.
        auto centred = [&] {
            marker = MarkerOnScreen(x, view);
            double cx = marker.x() + marker.width() / 2.0, cy = marker.y() + marker.height() / 2.0;
            return !marker.isEmpty() && std::abs(cx - (press.x() + 0.5)) <= scale &&
                   std::abs(cy - (press.y() + 0.5)) <= scale;
        };
        EXPECT_TRUE(WaitUntil(centred, 10s))
            << "marker at " << marker.x() - view.x() << "," << marker.y() - view.y() << " "
            << marker.width() << "x" << marker.height();
        EXPECT_NEAR(marker.width(), side, 1);
        EXPECT_NEAR(marker.height(), side, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Factors, MarkerScaling, testing::Values(1.0, 1.5, 2.0),
                         [](const testing::TestParamInfo<double>& info) {
                             return "x" + std::to_string(qRound(info.param * 10));
                         });

} // namespace
