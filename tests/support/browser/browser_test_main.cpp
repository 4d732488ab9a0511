// The test programs of the browser component: the window runtime with the browser's kind
// registered, on an engine prepared as start-up prepares it.

#include <QApplication>
#include <gtest/gtest.h>

#include "platform/browser/engine_environment.h"
#include "platform/browser/webkit.h"
#include "platform/ui/ui_session.h"
#include "tests/support/own_display.h"

int main(int argc, char** argv) {
    return RunTestsOnOwnDisplay(argc, argv, [](int& argc, char** argv) {
        PrepareBrowserEngine();
        QApplication application(argc, argv);
        runtime::Attach();
        RegisterWebKitComponentKind();
        const int result = RUN_ALL_TESTS();
        runtime::Detach();
        return result;
    });
}
