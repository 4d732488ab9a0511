// Start-up, docking and closing of the two windows, in-process on the test's own 1920x1080 screen.

#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "app/globals.h"
#include "app/names.h"
#include "app/window_templates.h"
#include "platform/ui/loaded_windows.h"
#include "tests/support/ui/gui.h"
#include "tests/support/x11_client.h"

namespace {

// An empty second name addresses the window itself, where the marker check further down names a
// component inside it.
int Read(const char* window, int index) {
    return ReadComponentProperty({window, {}}, index).ToInt();
}

class StartupTest : public testing::Test {
  protected:
    // Returns void because ASSERT_TRUE leaves a function with a bare return. Templates and globals
    // are set up before the start window is loaded.
    void StartProgram() {
        InstallWindowTemplates(BuildWindowTemplates());
        InitGlobals();
        ASSERT_TRUE(LoadStartWindow(kMainWindow));
    }
    // Runs even when an ASSERT ends a test early, so no window is left over for the next test in
    // this process.
    void TearDown() override { CloseAllWindows(); }
};

} // namespace

TEST_F(StartupTest, CentresThePairAndDocksMapWindow) {
    StartProgram();
    // The pair is 565 + 892 = 1457 wide, which leaves 463 of 1920; half of that is cut to 231. The
    // map begins at 231 + 565 = 796, and both tops are (1080 - 672) / 2 = 204.
    EXPECT_EQ(Read(kMainWindow, kPropLeft), 231);
    EXPECT_EQ(Read(kMainWindow, kPropTop), 204);
    EXPECT_EQ(Read(kMapWindow, kPropLeft), 796);
    EXPECT_EQ(Read(kMapWindow, kPropTop), 204);

    // What the X server shows once the dust settles: two top-level windows of their own.
    QWidget* main = runtime::WindowWidget(kMainWindow);
    QWidget* map = runtime::WindowWidget(kMapWindow);
    ASSERT_TRUE(main && map);
    X11Client x(getenv("DISPLAY"));
    const std::string mapTitle = Utf8(u8"地图");
    // Comparing the X id with winId() shows that the title belongs to this very widget. The lookup
    // itself doesn't wait, since WaitUntil repeats it.
    auto isWindow = [&](const std::string& title, QWidget* widget) {
        auto id = x.WaitForWindow(title, std::chrono::milliseconds(0));
        return id && *id == widget->winId();
    };
    EXPECT_TRUE(WaitUntil([&] { return isWindow("Loxtra", main) && isWindow(mapTitle, map); }));
    EXPECT_TRUE(WaitUntil([&] { return x.GeometryOf("Loxtra") == QRect(231, 204, 565, 672); }));
    EXPECT_TRUE(WaitUntil([&] { return x.GeometryOf(mapTitle) == QRect(796, 204, 892, 672); }));
    EXPECT_FALSE(ReadComponentProperty({kMapWindow, kMarker}, kPropVisible).ToBool());
}

// The window system moves MainWindow (a drag, another client): MapWindow follows by the same
// distance, tops level.
TEST_F(StartupTest, MapWindowFollowsEveryMoveOfMainWindow) {
    StartProgram();
    X11Client x(getenv("DISPLAY"));
    auto mainId = x.WaitForWindow("Loxtra", std::chrono::seconds(10));
    ASSERT_TRUE(mainId);
    struct Move {
        int dx, dy;
    };
    // The moves add up, as each starts where the last ended: from 231,204 to 271,204, then
    // -29,229, then -29,79 and finally 488,412. The second one takes the window past the left
    // screen edge.
    for (Move m : {Move{40, 0}, Move{-300, 25}, Move{0, -150}, Move{517, 333}}) {
        int mainLeft = Read(kMainWindow, kPropLeft), mainTop = Read(kMainWindow, kPropTop);
        int mapLeft = Read(kMapWindow, kPropLeft), mapTop = Read(kMapWindow, kPropTop);
        x.Move(*mainId, mainLeft + m.dx, mainTop + m.dy);
        EXPECT_TRUE(WaitUntil([&] {
            return Read(kMapWindow, kPropLeft) == mapLeft + m.dx &&
                   Read(kMapWindow, kPropTop) == mapTop + m.dy;
        })) << "move by "
            << m.dx << "," << m.dy;
        // Checks the docking itself, apart from the distance moved: 565 is the width of the main
        // window.
        EXPECT_EQ(Read(kMapWindow, kPropLeft), Read(kMainWindow, kPropLeft) + 565);
        EXPECT_EQ(Read(kMapWindow, kPropTop), Read(kMainWindow, kPropTop));
    }
}

TEST_F(StartupTest, EscInMapWindowClosesOnlyIt) {
    StartProgram();
    QWidget* map = runtime::WindowWidget(kMapWindow);
    ASSERT_TRUE(map);
    // focusWidget() is null while no child has had the focus; the key then goes to the window
    // itself.
    QWidget* target = map->focusWidget() ? map->focusWidget() : map;
    QTest::keyClick(target, Qt::Key_Escape);
    ASSERT_TRUE(WaitUntil([] { return !IsWindowLoaded(kMapWindow); }));
    EXPECT_TRUE(IsWindowLoaded(kMainWindow));

    // Later moves of MainWindow leave the closed map alone.
    WriteComponentProperty({kMainWindow, {}}, kPropLeft, 100);
    WriteComponentProperty({kMainWindow, {}}, kPropTop, 90);
    // That nothing happens can't be awaited as a condition, so events are handled for a fixed time
    // before the checks.
    Pump(std::chrono::milliseconds(200));
    EXPECT_EQ(Read(kMainWindow, kPropLeft), 100);
    EXPECT_EQ(Read(kMainWindow, kPropTop), 90);
    EXPECT_FALSE(IsWindowLoaded(kMapWindow));
}

TEST_F(StartupTest, EscInTheKeywordBoxClosesMainWindow) {
    StartProgram();
    QWidget* keyword = runtime::ComponentWidget({kMainWindow, kKeywordBox});
    ASSERT_TRUE(keyword);
    QTest::keyClick(keyword, Qt::Key_Escape);
    EXPECT_TRUE(WaitUntil([] { return !IsWindowLoaded(kMainWindow); }));
}
