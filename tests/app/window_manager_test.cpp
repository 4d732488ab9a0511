// The program under window managers that frame its windows. Sizes and positions are outer ones,
// the frame (as the window manager gives it in _NET_FRAME_EXTENTS) included: the pair settles where
// it does without a window manager, at every start and when a search opens the map again, and
// MapWindow's frame touches MainWindow's, tops level.

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>

#include "tests/support/program_process.h"
#include "tests/support/ui/gui.h"
#include "tests/support/x11_client.h"
#include "tests/support/xvfb_server.h"

namespace {

const std::string kMainTitle = "Loxtra";
const std::string kMapTitle = Utf8(u8"地图");

struct Manager {
    const char* name;
    QStringList command;
};

// Window managers of the common desktops: LXDE's, GNOME's family and Xfce's.
const Manager kOpenbox{"openbox", {QStringLiteral("openbox")}};
const Manager kMetacity{"metacity", {QStringLiteral("metacity"), QStringLiteral("--replace")}};
const Manager kXfwm4{
    "xfwm4",
    {QStringLiteral("xfwm4"), QStringLiteral("--replace"), QStringLiteral("--compositor=off")}};

void PrintTo(const Manager& manager, std::ostream* out) {
    *out << manager.name;
}

std::string Describe(const QRect& r) {
    std::ostringstream out;
    out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    return out.str();
}

// What the two outer rectangles must meet.
using Holds = std::function<bool(const QRect& main, const QRect& map)>;

// A screen of its own with the window manager running on it.
class Desktop {
  public:
    Desktop(const Manager& manager, const std::string& screen)
        : server_(screen), x_(server_.display()),
          manager_(server_.display(), manager.command.first(), {}, manager.command.mid(1)) {}

    bool Ready() {
        return !server_.display().empty() && WaitUntil([&] { return x_.HasWindowManager(); });
    }
    const std::string& display() const { return server_.display(); }
    X11Client& x() { return x_; }

    // Both outer rectangles meet `holds`, and still do a while later: a window that the window
    // manager's answers send back moves within moments of being framed.
    bool Settles(const Holds& holds) {
        auto now = [&] {
            return holds(x_.OuterGeometryOf(kMainTitle), x_.OuterGeometryOf(kMapTitle));
        };
        if (!WaitUntil(now, std::chrono::seconds(15)))
            return false;
        QElapsedTimer steady;
        steady.start();
        while (steady.elapsed() < 1500) {
            if (!now())
                return false;
            Pump(std::chrono::milliseconds(50));
        }
        return true;
    }

    std::string Where() {
        return "main " + Describe(x_.OuterGeometryOf(kMainTitle)) + ", map " +
               Describe(x_.OuterGeometryOf(kMapTitle));
    }

  private:
    XvfbServer server_;
    X11Client x_;
    ProgramProcess manager_;
};

// Where they stand without a window manager on 1920x1080: 231 = 960 - (565 + 892) / 2, truncated,
// the map against the main window's right edge, both tops at (1080 - 672) / 2.
const QRect kMain(231, 204, 565, 672);
const QRect kMap(796, 204, 892, 672);

bool CentredAndDocked(const QRect& main, const QRect& map) {
    return main == kMain && map == kMap;
}

// Starts the program a few times: whether the frames settle in time varies from start to start.
void ExpectAtEveryStart(Desktop& desktop, const Holds& holds) {
    for (int start = 1; start <= 5; ++start) {
        ProgramProcess program(desktop.display());
        EXPECT_TRUE(desktop.Settles(holds)) << "start " << start << ": " << desktop.Where();
    }
}

class WindowManager : public testing::TestWithParam<Manager> {};
class NarrowScreen : public testing::TestWithParam<Manager> {};

} // namespace

TEST_P(WindowManager, ThePairSettlesCentredAndDockedAtEveryStart) {
    Desktop desktop(GetParam(), "1920x1080x24");
    ASSERT_TRUE(desktop.Ready()) << GetParam().name << " did not start";
    ExpectAtEveryStart(desktop, CentredAndDocked);
}

// The window manager moves the main window (as for a drag or a pager): the map follows it, and
// both stay there.
TEST_P(WindowManager, MapWindowFollowsTheMainWindowWhereTheWindowManagerMovesIt) {
    Desktop desktop(GetParam(), "1920x1080x24");
    ASSERT_TRUE(desktop.Ready()) << GetParam().name << " did not start";
    ProgramProcess program(desktop.display());
    ASSERT_TRUE(desktop.Settles(CentredAndDocked)) << desktop.Where();
    auto main = desktop.x().ClientWindow(kMainTitle);
    ASSERT_TRUE(main);
    desktop.x().MoveFrame(*main, 100, 150);
    EXPECT_TRUE(desktop.Settles([](const QRect& main, const QRect& map) {
        return main == QRect(100, 150, 565, 672) && map == QRect(665, 150, 892, 672);
    })) << desktop.Where();
}

// Esc closes the map; a search without a chosen point opens it again, docked as at the start, and
// tells the user to choose a point (a box that Esc closes). Again, a few times.
TEST_P(WindowManager, MapWindowOpenedAgainBySearchSettlesDocked) {
    Desktop desktop(GetParam(), "1920x1080x24");
    ASSERT_TRUE(desktop.Ready()) << GetParam().name << " did not start";
    ProgramProcess program(desktop.display());
    ASSERT_TRUE(desktop.Settles(CentredAndDocked)) << desktop.Where();
    X11Client& x = desktop.x();
    const std::string prompt = Utf8(u8"信息：");
    for (int round = 1; round <= 3; ++round) {
        auto map = x.ClientWindow(kMapTitle);
        ASSERT_TRUE(map);
        x.PressKey(*map, kKeysymEscape);
        ASSERT_TRUE(WaitUntil([&] { return !x.ClientWindow(kMapTitle); }));

        // "查询" lies at 319,5 (112x40) in the main window's client area.
        auto main = x.ClientWindow(kMainTitle);
        ASSERT_TRUE(main);
        QRect client = x.Geometry(*main);
        x.ClickAt(client.x() + 319 + 56, client.y() + 5 + 20);
        EXPECT_TRUE(desktop.Settles(CentredAndDocked))
            << "round " << round << ": " << desktop.Where();

        std::optional<std::uint32_t> box;
        ASSERT_TRUE(WaitUntil([&] { return (box = x.ClientWindow(prompt)).has_value(); }));
        x.PressKey(*box, kKeysymEscape);
        ASSERT_TRUE(WaitUntil([&] { return !x.ClientWindow(prompt); }));
    }
}

// On a screen 1024 wide the pair runs past the right edge (the main window at -216 where the window
// manager lets it stand there); wherever the main window stands, the map touches it. Metacity keeps
// a new window wholly on the screen, the map too, which can then not touch the main window.
TEST_P(NarrowScreen, MapWindowTouchesMainWindow) {
    Desktop desktop(GetParam(), "1024x768x24");
    ASSERT_TRUE(desktop.Ready()) << GetParam().name << " did not start";
    ExpectAtEveryStart(desktop, [](const QRect& main, const QRect& map) {
        return main.size() == kMain.size() && main.y() == 48 && map.size() == kMap.size() &&
               map.x() == main.x() + main.width() && map.y() == main.y();
    });
}

auto ManagerName(const testing::TestParamInfo<Manager>& info) {
    return std::string(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowManager, testing::Values(kOpenbox, kMetacity, kXfwm4),
                         ManagerName);
INSTANTIATE_TEST_SUITE_P(Desktops, NarrowScreen, testing::Values(kOpenbox, kXfwm4), ManagerName);
