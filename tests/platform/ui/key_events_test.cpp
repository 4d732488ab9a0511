// Key-released events with the real keyboard through the X server: a control raises one only for
// a release whose press it received itself. A key that went down in another window, of the
// program or of another process, raises nothing when it comes up in the control.

#include <QApplication>
#include <gtest/gtest.h>
#include <vector>

#include "platform/ui/loaded_windows.h"
#include "tests/support/ui/gui.h"
#include "tests/support/x11_client.h"
#include "tests/support/x_desktop.h"

namespace {

constexpr std::uint32_t kKeysymA = 'a';

class KeyEvents : public testing::Test {
  protected:
    void SetUp() override {
        WindowTemplates templates;
        for (const char* name : {"BoxWindow", "OtherWindow"}) {
            WindowTemplate w;
            w.name = name;
            w.caption = name;
            w.width = 300;
            w.height = 100;
            ControlTemplate box;
            box.name = "编辑框1";
            box.kind = ComponentKind::EditBox;
            box.width = 200;
            box.height = 30;
            w.controls = {box};
            templates.windows.push_back(w);
        }
        templates.bindings.push_back({"BoxWindow", "编辑框1", kEventKeyUp,
                                      [this](const EventArgs& e) { keys.push_back(e.values[0]); }});
        InstallWindowTemplates(std::move(templates));
        ASSERT_TRUE(LoadWindow("OtherWindow"));
        ASSERT_TRUE(LoadWindow("BoxWindow"));
    }
    void TearDown() override { CloseAllWindows(); }

    // Gives the X window the focus, as a window manager does, and waits until the key events of
    // the server go there.
    void FocusXWindow(std::uint32_t window, QWidget* own) {
        x.Focus(window);
        if (own)
            ASSERT_TRUE(WaitUntil([own] { return own->isActiveWindow(); }));
        else
            ASSERT_TRUE(WaitUntil([] { return QApplication::activeWindow() == nullptr; }));
    }

    X11Client x{getenv("DISPLAY")};
    std::vector<int> keys;
};

TEST_F(KeyEvents, OnlyAReleaseWhosePressTheControlReceivedRaisesTheEvent) {
    QWidget* boxWindow = runtime::WindowWidget("BoxWindow");
    QWidget* otherWindow = runtime::WindowWidget("OtherWindow");
    ForeignWindow foreign({u"--title", u"another program"});
    ASSERT_TRUE(foreign.started());
    struct Case {
        const char* pressedIn;
        std::uint32_t window;
        QWidget* own;
        std::vector<int> raised;
    } cases[] = {
        {"the box", static_cast<std::uint32_t>(boxWindow->winId()), boxWindow, {'A'}},
        {"another window of the program",
         static_cast<std::uint32_t>(otherWindow->winId()),
         otherWindow,
         {}},
        {"another program's window", static_cast<std::uint32_t>(foreign.window()), nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pressedIn);
        keys.clear();
        FocusXWindow(c.window, c.own);
        x.KeyDown(kKeysymA);
        Pump(std::chrono::milliseconds(100));
        FocusXWindow(static_cast<std::uint32_t>(boxWindow->winId()), boxWindow);
        ASSERT_TRUE(WaitUntil([] {
            return QApplication::focusWidget() &&
                   QApplication::focusWidget()->objectName() == Q("编辑框1");
        }));
        x.KeyUp(kKeysymA);
        Pump(std::chrono::milliseconds(200));
        EXPECT_EQ(keys, c.raised);
    }
}

} // namespace
