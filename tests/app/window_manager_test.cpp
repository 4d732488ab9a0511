// The program under a window manager that frames its windows: sizes and positions are outer ones,
// so the frames sit where the program puts them and MapWindow's frame touches MainWindow's.

#include <gtest/gtest.h>

#include "tests/support/gui.h"
#include "tests/support/program_process.h"
#include "tests/support/x11_client.h"
#include "tests/support/xvfb_server.h"

TEST(WindowManager, FramesSitWhereTheProgramPutsThem) {
    XvfbServer server("1920x1080x24");
    ASSERT_FALSE(server.display().empty());
    X11Client x(server.display());
    ProgramProcess manager(server.display(), QStringLiteral("openbox"));
    ASSERT_TRUE(WaitUntil([&] { return x.TopLevels().size() > 1; })) << "openbox did not start";
    ProgramProcess program(server.display());

    // The same outer geometry as without frames: 231 = 960 - (565 + 892) / 2, truncated.
    EXPECT_TRUE(WaitUntil([&] { return x.FrameGeometryOf("Loxtra") == QRect(231, 204, 565, 672); }))
        << x.FrameGeometryOf("Loxtra").x() << "," << x.FrameGeometryOf("Loxtra").y();
    EXPECT_TRUE(WaitUntil([&] { return x.FrameGeometryOf(Utf8(u8"地图")) == QRect(796, 204, 892, 672); }))
        << x.FrameGeometryOf(Utf8(u8"地图")).x() << "," << x.FrameGeometryOf(Utf8(u8"地图")).y();
}
