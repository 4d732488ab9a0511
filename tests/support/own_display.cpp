/*
 * Prepares the environment of a test program before any application object exists; the X server is
 * a local here, so it lives until `run` has returned.
 */
#include "tests/support/own_display.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

#include "tests/support/xvfb_server.h"

int RunTestsOnOwnDisplay(int& argc, char** argv,
                         const std::function<int(int& argc, char** argv)>& run) {
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    const char* screen = std::getenv("LOXTRA_TEST_SCREEN");
    XvfbServer server(screen && *screen ? screen : "1920x1080x24");
    if (server.display().empty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    // Set before `run` makes the application object, because Qt picks its platform plugin then.
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    unsetenv("WAYLAND_DISPLAY");
    return run(argc, argv);
}
