/*
 * Checks the Win32 window calls against windows of another process and against one window of the
 * program itself, both living on an X desktop. Small helpers turn the callback and buffer style of
 * the API into vectors and strings that the tests can compare. Tests on another process start a
 * ForeignWindow and expect fixed coordinates from it, while the OwnWindow fixture loads a template
 * and keeps the handles of the window and its button. The last test needs a screen scaled by 2 and
 * skips itself elsewhere.
 */
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/ui/handles.h"
#include "platform/ui/loaded_windows.h"
#include "platform/win32/win32_windows.h"
#include "tests/support/ui/gui.h"
#include "tests/support/x_desktop.h"

namespace {

// The callback has no captures, so it converts to a plain function pointer; the vector reaches it
// as an integer in the context argument. EnumWindows must finish before this function returns,
// because that integer is the address of a local. The order of the calls is kept, which the
// stacking test relies on.
std::vector<HWND> ListedWindows() {
    std::vector<HWND> windows;
    EnumWindows(
        [](HWND window, std::intptr_t context) {
            reinterpret_cast<std::vector<HWND>*>(context)->push_back(window);
            // Nonzero asks for the next window; a 0 here would cut the list to one entry.
            return 1;
        },
        reinterpret_cast<std::intptr_t>(&windows));
    return windows;
}

// A missing window gives -1, so the tests read >= 0 as listed and < 0 as not listed.
std::ptrdiff_t IndexOf(const std::vector<HWND>& windows, HWND window) {
    auto it = std::find(windows.begin(), windows.end(), window);
    return it == windows.end() ? -1 : it - windows.begin();
}

std::u16string Title(HWND window) {
    // Lengths count UTF-16 units without the terminator, hence the extra one. The title "外部 地图 🙂"
    // has 8 units, the emoji taking two, so the buffer holds 9 and substr cuts the result back to
    // the 8 copied.
    std::u16string units(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
    int copied = GetWindowTextW(window, units.data(), static_cast<int>(units.size()));
    return units.substr(0, static_cast<std::size_t>(copied));
}

std::string ClassName(HWND window) {
    char buffer[260];
    int length = GetClassNameA(window, buffer, sizeof buffer);
    return std::string(buffer, static_cast<std::size_t>(length));
}

// A window of our own with one control, 400 x 300, the button at 10, 20 in its client area.
class OwnWindow : public testing::Test {
  protected:
    void SetUp() override {
        WindowTemplate w;
        w.name = "TestWindow";
        w.caption = "测试窗口";
        w.width = 400;
        w.height = 300;
        ControlTemplate button;
        button.name = "按钮1";
        button.kind = ComponentKind::Button;
        button.left = 10;
        button.top = 20;
        button.width = 100;
        button.height = 30;
        button.text = "按钮";
        w.controls = {button};
        InstallWindowTemplates({{w}, {}});
        ASSERT_TRUE(LoadWindow("TestWindow"));
        window = runtime::WindowWidget("TestWindow");
        // Visible is not enough: WA_Mapped waits for the window to be mapped, so the tests do not
        // ask for positions or focus too early. If an assertion here fails, gtest skips the test
        // body but still runs TearDown.
        ASSERT_TRUE(WaitUntil(
            [this] { return window->isVisible() && window->testAttribute(Qt::WA_Mapped); }));
        // An empty component name addresses the window itself.
        windowHandle = GetComponentHandle({"TestWindow", {}});
        buttonHandle = GetComponentHandle({"TestWindow", "按钮1"});
    }
    void TearDown() override { CloseAllWindows(); }

    QWidget* window = nullptr;
    int windowHandle = 0, buttonHandle = 0;
};

TEST(EnumWindows, ListsAnotherProcessWindowWithItsPidTitleAndClass) {
    ForeignWindow foreign({u"--title", u"外部 地图 🙂", u"--class", u"ForeignClass"});
    ASSERT_TRUE(foreign.started());
    EXPECT_GE(IndexOf(ListedWindows(), foreign.window()), 0);
    std::uint32_t pid = 0;
    std::uint32_t thread = GetWindowThreadProcessId(foreign.window(), &pid);
    EXPECT_EQ(pid, static_cast<std::uint32_t>(foreign.pid()));
    EXPECT_EQ(thread, pid);
    EXPECT_EQ(Title(foreign.window()), u"外部 地图 🙂");
    EXPECT_EQ(ClassName(foreign.window()), "ForeignClass");
}

TEST(EnumWindows, ListsTopmostFirstMappedOrNot) {
    ForeignWindow lower({u"--title", u"lower"});
    // X puts a new window on top of its siblings, so the one made second comes first in the list,
    // although it is never mapped.
    ForeignWindow upper({u"--title", u"upper", u"--no-map"});
    ASSERT_TRUE(lower.started() && upper.started());
    std::vector<HWND> windows = ListedWindows();
    // Without this check a missing upper window, at -1, would pass the order comparison below.
    ASSERT_GE(IndexOf(windows, upper.window()), 0);
    EXPECT_LT(IndexOf(windows, upper.window()), IndexOf(windows, lower.window()));
    EXPECT_LT(IndexOf(windows, upper.child()), 0) << "children are not top-level windows";
}

TEST(EnumWindows, ListsTheApplicationWindowInsideAWindowManagerFrame) {
    ForeignWindow framed({u"--title", u"framed", u"--framed"});
    ASSERT_TRUE(framed.started());
    EXPECT_GE(IndexOf(ListedWindows(), framed.window()), 0);
}

TEST(EnumWindows, StopsWhenTheCallbackSaysSo) {
    ForeignWindow one({u"--title", u"one"});
    ForeignWindow two({u"--title", u"two"});
    // With two windows open, a count of 1 shows that the callback's 0 ended the walk rather than
    // the list running out.
    int calls = 0;
    int result = EnumWindows(
        [](HWND, std::intptr_t context) {
            ++*reinterpret_cast<int*>(context);
            return 0;
        },
        reinterpret_cast<std::intptr_t>(&calls));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(EnumWindows(nullptr, 0), 0);
}

TEST(GetWindowInfo, SucceedsForExistingWindowsOnly) {
    ForeignWindow foreign({u"--title", u"info"});
    ASSERT_TRUE(foreign.started());
    WINDOWINFO info;
    info.cbSize = 60;
    ASSERT_NE(GetWindowInfo(foreign.window(), &info), 0);
    // Right and bottom are position plus size: 40 + 300 = 340 and 40 + 200 = 240.
    EXPECT_EQ(info.rcClient.left, 40);
    EXPECT_EQ(info.rcClient.top, 40);
    EXPECT_EQ(info.rcClient.right, 340);
    EXPECT_EQ(info.rcClient.bottom, 240);
    EXPECT_NE(GetWindowInfo(foreign.child(), &info), 0) << "a child window of another process";
    // The handle is kept before Close so that its number can be tried once the window is gone.
    int gone = foreign.window();
    foreign.Close();
    struct Case {
        const char* what;
        HWND handle;
    } cases[] = {{"null", 0},
                 {"destroyed", gone},
                 {"negative", -5},
                 {"never made", 0x1FFFFFF0},
                 {"unused control handle", runtime::kControlHandleBase + 100000}};
    for (const auto& c : cases) {
        // A new struct for each handle, since reusing info would carry coordinates from the
        // successful calls into the check for 0.
        WINDOWINFO untouched;
        EXPECT_EQ(GetWindowInfo(c.handle, &untouched), 0) << c.what;
        EXPECT_EQ(untouched.rcWindow.right, 0) << c.what;
    }
}

TEST(GetWindowThreadProcessId, GivesZeroForNoWindow) {
    for (HWND handle : {0, -1, 0x1FFFFFF0}) {
        // Starts at a nonzero value, so the test fails if the call leaves pid unwritten.
        std::uint32_t pid = 77;
        EXPECT_EQ(GetWindowThreadProcessId(handle, &pid), 0u);
        EXPECT_EQ(pid, 0u);
    }
}

TEST_F(OwnWindow, WindowAndControlAreOurProcessAndTheUiThread) {
    for (int handle : {windowHandle, buttonHandle}) {
        std::uint32_t pid = 0;
        // The test body runs on the UI thread, so its own gettid() is the expected thread id.
        EXPECT_EQ(GetWindowThreadProcessId(handle, &pid), static_cast<std::uint32_t>(gettid()));
        EXPECT_EQ(pid, static_cast<std::uint32_t>(getpid()));
        WINDOWINFO info;
        EXPECT_NE(GetWindowInfo(handle, &info), 0);
    }
    EXPECT_GE(IndexOf(ListedWindows(), windowHandle), 0);
    EXPECT_EQ(Title(windowHandle), u"测试窗口");
}

TEST_F(OwnWindow, ClientToScreenOfAControlAndOfAnXWindow) {
    QPoint origin = window->mapToGlobal(QPoint(0, 0));
    POINT point{3, 4};
    ASSERT_NE(ClientToScreen(buttonHandle, &point), 0);
    // The button's place in the client area is added to the point: 10 + 3 = 13 and 20 + 4 = 24.
    EXPECT_EQ(point.x, origin.x() + 13);
    EXPECT_EQ(point.y, origin.y() + 24);

    ForeignWindow foreign({u"--title", u"origin"});
    ASSERT_TRUE(foreign.started());
    // ClientToScreen overwrites the point, so it is set again before each further call. Here 40 +
    // 5 = 45 and 40 + 6 = 46.
    point = {5, 6};
    ASSERT_NE(ClientToScreen(foreign.window(), &point), 0);
    EXPECT_EQ(point.x, 45);
    EXPECT_EQ(point.y, 46);
    point = {5, 6};
    EXPECT_EQ(ClientToScreen(0, &point), 0);
    EXPECT_EQ(point.x, 5);
}

TEST_F(OwnWindow, GetFocusGivesTheFocusedControl) {
    // Qt gives a widget the keyboard focus only while its window is active, so activation comes
    // first.
    window->activateWindow();
    ASSERT_TRUE(WaitUntil([this] { return window->isActiveWindow(); }));
    runtime::ComponentWidget({"TestWindow", "按钮1"})->setFocus();
    ASSERT_TRUE(WaitUntil([] { return GetFocus() != 0; }));
    EXPECT_EQ(GetFocus(), buttonHandle);
    // TearDown calls this again, when no window is left to close.
    CloseAllWindows();
    EXPECT_TRUE(WaitUntil([] { return GetFocus() == 0; }));
}

TEST(GetCursorPos, ReadsTheRealPointer) {
    MovePointer(123, 45);
    POINT point;
    ASSERT_NE(GetCursorPos(&point), 0);
    EXPECT_EQ(point.x, 123);
    EXPECT_EQ(point.y, 45);
    EXPECT_EQ(GetCursorPos(nullptr), 0);
}

// Run again with QT_SCALE_FACTOR=2 on a 3840x2160 screen (scaled_desktop.cmake): another
// process's window and the pointer come in the program's pixels, as its own widgets do.
TEST(ScaledDesktop, WindowsAndTheCursorInTheProgramsPixels) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || screen->devicePixelRatio() != 2)
        GTEST_SKIP() << "runs on a screen scaled by 2";
    ForeignWindow foreign({u"--title", u"scaled"}); // 300 x 200 screen pixels at 40, 40
    ASSERT_TRUE(foreign.started());
    WINDOWINFO info;
    ASSERT_NE(GetWindowInfo(foreign.window(), &info), 0);
    // Screen pixels are halved: 40 becomes 20, 340 becomes 170 and 240 becomes 120.
    EXPECT_EQ(info.rcClient.left, 20);
    EXPECT_EQ(info.rcClient.top, 20);
    EXPECT_EQ(info.rcClient.right, 170);
    EXPECT_EQ(info.rcClient.bottom, 120);
    POINT point{5, 6};
    ASSERT_NE(ClientToScreen(foreign.window(), &point), 0);
    // The offset is already in the program's pixels, so only the origin is halved: 20 + 5 = 25 and
    // 20 + 6 = 26.
    EXPECT_EQ(point.x, 25);
    EXPECT_EQ(point.y, 26);

    // The pointer is moved in screen pixels and read back halved, 246 to 123 and 90 to 45, in
    // agreement with QCursor.
    MovePointer(246, 90);
    ASSERT_NE(GetCursorPos(&point), 0);
    EXPECT_EQ(point.x, 123);
    EXPECT_EQ(point.y, 45);
    EXPECT_EQ(QCursor::pos(), QPoint(123, 45));
}

} // namespace
