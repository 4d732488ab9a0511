// The test programs of the window runtime and the calls over it: a bare application object with
// the runtime attached, and no kind or server of the layers above.

#include <QApplication>
#include <gtest/gtest.h>

#include "platform/ui/ui_session.h"
#include "tests/support/own_display.h"

int main(int argc, char** argv) {
    return RunTestsOnOwnDisplay(argc, argv, [](int& argc, char** argv) {
        QApplication application(argc, argv);
        runtime::Attach();
        const int result = RUN_ALL_TESTS();
        runtime::Detach();
        return result;
    });
}
