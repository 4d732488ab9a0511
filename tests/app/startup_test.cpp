#include <gtest/gtest.h>

#include "app/globals.h"
#include "app/names.h"
#include "app/window_templates.h"
#include "platform/runtime.h"
#include "tests/support/gui.h"

TEST(Startup, DocksMapWindowAtCentre) {
    InstallWindowTemplates(BuildWindowTemplates());
    InitGlobals();
    ASSERT_TRUE(LoadStartWindow(kMainWindow));
    auto read = [](const char* w, int i) { return ReadComponentProperty({w, {}}, i).ToInt(); };
    EXPECT_EQ(read(kMainWindow, kPropLeft), 231);
    EXPECT_EQ(read(kMainWindow, kPropTop), 204);
    EXPECT_EQ(read(kMapWindow, kPropLeft), 796);
    EXPECT_EQ(read(kMapWindow, kPropTop), 204);
    Pump(std::chrono::milliseconds(1500));
    QWidget* main = runtime::WindowWidget(kMainWindow);
    QWidget* map = runtime::WindowWidget(kMapWindow);
    ASSERT_TRUE(main && map);
    EXPECT_EQ(main->frameGeometry(), QRect(231, 204, 565, 672));
    EXPECT_EQ(map->frameGeometry(), QRect(796, 204, 892, 672));
    CloseAllWindows();
}
