// Every test program: its own Xvfb, the runtime's application object, then the tests.

#include <QProcessEnvironment>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

#include "platform/start/application.h"
#include "tests/support/xvfb_server.h"

// Starts a private X server, points Qt at it through the environment, then runs the tests under
// the application object. The environment must be set before that object is built, and the inner
// scope destroys it while the server still runs.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    const char* screen = std::getenv("LOXTRA_TEST_SCREEN");
    XvfbServer server(screen && *screen ? screen : "1920x1080x24");
    if (server.display().empty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    unsetenv("WAYLAND_DISPLAY");

    int result;
    {
        RuntimeApplication application(argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
