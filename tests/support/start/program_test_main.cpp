// The test programs of the layers above the platform: the program's own application object, as
// main() makes it (the browser's kind, the automation servers, the toolkit's translations).

#include <gtest/gtest.h>

#include "platform/start/application.h"
#include "tests/support/own_display.h"

int main(int argc, char** argv) {
    return RunTestsOnOwnDisplay(argc, argv, [](int& argc, char** argv) {
        RuntimeApplication application(argc, argv);
        return RUN_ALL_TESTS();
    });
}
