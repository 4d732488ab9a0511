/*
 * Checks that a press on the map page shows the marker centred on the cursor while the page still
 * receives the press. The fixture installs the templates, loads both windows and waits until the
 * page's script is ready; the tests then press through the X server and read back two results, the
 * marker's properties and the page's lnglat field. Both follow a press with a delay, so they are
 * polled. The shared view pointer is set by WaitForMap, which has to run again after MapWindow is
 * reloaded.
 */
#include <QApplication>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include "app/globals.h"
#include "app/names.h"
#include "app/private/map_marker.h"
#include "app/window_templates.h"
#include "platform/browser/webkit.h"
#include "platform/ui/events.h"
#include "platform/ui/loaded_windows.h"
#include "tests/support/ui/gui.h"
#include "tests/support/x_desktop.h"

namespace {

const ComponentRef kMarkerRef{kMapWindow, kMarker};

int Marker(int index) {
    return ReadComponentProperty(kMarkerRef, index).ToInt();
}

// The text of a script's value in the map page; empty when it did not answer in time.
QString RunScript(QWebEngineView* view, const QString& script) {
    // runJavaScript hands its result to the callback later. The done flag tells that it came,
    // since an empty value is also a proper answer, as from a field with nothing in it.
    bool done = false;
    QString value;
    view->page()->runJavaScript(script, [&](const QVariant& result) {
        value = result.toString();
        done = true;
    });
    WaitUntil([&done] { return done; }, std::chrono::seconds(10));
    return value;
}

// Both windows as the program shows them, the map page loaded.
class MapMarker : public testing::Test {
  protected:
    void SetUp() override {
        InstallWindowTemplates(BuildWindowTemplates());
        InitGlobals();
        ASSERT_TRUE(LoadStartWindow(kMainWindow));
        ASSERT_TRUE(WaitForMap());
    }
    void TearDown() override { CloseAllWindows(); }

    bool WaitForMap() {
        view = runtime::WebKitWidget({kMapWindow, kBrowser});
        if (!view)
            return false;
        bool loaded = false;
        // The load started inside LoadStartWindow; it cannot finish before the loop runs.
        QObject::connect(view, &QWebEngineView::loadFinished, view,
                         [&loaded](bool) { loaded = true; });
        // loadFinished also comes for a failed load, and its flag is ignored here. What decides is
        // the second wait: the page must answer that its map is an object.
        return WaitUntil([&loaded] { return loaded; }, std::chrono::seconds(30)) &&
               WaitUntil([this] {
                   return RunScript(view, QStringLiteral(u"typeof map")) ==
                          QStringLiteral(u"object");
               });
    }

    // Moves the real pointer to a point of the map and presses there through the X server.
    void PressAt(int x, int y) {
        QPoint at = view->mapToGlobal(QPoint(x, y));
        MovePointer(at.x(), at.y());
        ClickLeftButton();
    }

    QWebEngineView* view = nullptr;
};

TEST_F(MapMarker, APressCentresTheMarkerOnTheCursor) {
    EXPECT_FALSE(ReadComponentProperty(kMarkerRef, kPropVisible).ToBool());
    // The marker is 16 pixels square, so its corner lies 8 left of and above the press: 100, 50
    // gives 92, 42. Near the edge the corner goes negative, 3 - 8 = -5 and 2 - 8 = -6, and is not
    // clamped to the view.
    struct Case {
        int x, y, left, top;
    } cases[] = {{100, 50, 92, 42}, {3, 2, -5, -6}, {400, 300, 392, 292}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        PressAt(c.x, c.y);
        EXPECT_TRUE(WaitUntil([&c] {
            return ReadComponentProperty(kMarkerRef, kPropVisible).ToBool() &&
                   Marker(kPropLeft) == c.left && Marker(kPropTop) == c.top;
        })) << Marker(kPropLeft)
            << ", " << Marker(kPropTop);
    }
}

TEST_F(MapMarker, ThePressStillReachesThePage) {
    // The field has to start empty, or a point found after the press would not prove that the
    // press reached the page.
    ASSERT_EQ(RunScript(view, QStringLiteral(u"document.getElementById('lnglat').value")),
              QString());
    PressAt(300, 200);
    EXPECT_TRUE(WaitUntil([this] {
        return !RunScript(view, QStringLiteral(u"document.getElementById('lnglat').value"))
                    .isEmpty();
    }));
    EXPECT_TRUE(ReadComponentProperty(kMarkerRef, kPropVisible).ToBool());
}

// The marker lets presses through to the map beneath it: a press on the red square itself moves
// it there, and the page records the new point.
TEST_F(MapMarker, APressOnTheMarkerMovesItAndThePageTakesThePoint) {
    const QString lnglat = QStringLiteral(u"document.getElementById('lnglat').value");
    PressAt(300, 200);
    // The marker now covers 292 to 307 across and 192 to 207 down, so the second press at 305, 204
    // lands on it and should move it to 297, 196.
    ASSERT_TRUE(WaitUntil([] { return Marker(kPropLeft) == 292 && Marker(kPropTop) == 192; }));
    QString first;
    ASSERT_TRUE(WaitUntil([&] { return !(first = RunScript(view, lnglat)).isEmpty(); }));
    // Apart from the first press by more than a double click allows, inside the marker.
    Pump(std::chrono::milliseconds(700));
    PressAt(305, 204);
    EXPECT_TRUE(WaitUntil([] { return Marker(kPropLeft) == 297 && Marker(kPropTop) == 196; }))
        << Marker(kPropLeft) << ", " << Marker(kPropTop);
    QString second;
    // The field still holds the first point until the page has handled the second press, so being
    // filled is not enough: the text must also differ.
    EXPECT_TRUE(WaitUntil([&] {
        second = RunScript(view, lnglat);
        return !second.isEmpty() && second != first;
    })) << second.toStdString();
}

TEST_F(MapMarker, TheCursorAsItIsNowPlacesTheMarkerNotTheEventsPosition) {
    QPoint at = view->mapToGlobal(QPoint(3, 2));
    MovePointer(at.x(), at.y());
    // The event claims 500, 500, which would put the corner at 492, 492; the pointer rests at 3,
    // 2. The results are read without waiting, so the handler must have run before RaiseEvent
    // returns.
    runtime::RaiseEvent(kMapWindow, kBrowser, kEventLeftButtonDown, {{500, 500, 0}});
    EXPECT_EQ(Marker(kPropLeft), -5);
    EXPECT_EQ(Marker(kPropTop), -6);
    Point screen = CursorPosInWindow(0);
    EXPECT_EQ(screen.x, at.x());
    EXPECT_EQ(screen.y, at.y());
}

TEST_F(MapMarker, HiddenAgainAfterEveryLoadOfMapWindow) {
    // The second round presses in the reloaded window, so it also shows that the marker works
    // again there and is hidden once more by the next load.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        PressAt(100, 50);
        ASSERT_TRUE(
            WaitUntil([] { return ReadComponentProperty(kMarkerRef, kPropVisible).ToBool(); }));
        DestroyComponent({kMapWindow, {}}, true);
        ASSERT_TRUE(WaitUntil([] { return !IsWindowLoaded(kMapWindow); }));
        ASSERT_TRUE(LoadWindow(kMapWindow));
        EXPECT_FALSE(ReadComponentProperty(kMarkerRef, kPropVisible).ToBool());
        // Renews view for the next round's PressAt; the old widget went with the destroyed window.
        ASSERT_TRUE(WaitForMap());
    }
}

TEST_F(MapMarker, ClientOriginOfTheFocusedControl) {
    QWidget* map = runtime::WindowWidget(kMapWindow);
    map->activateWindow();
    ASSERT_TRUE(WaitUntil([map] { return map->isActiveWindow(); }));
    view->setFocus();
    // The web view may pass the focus to a child widget that draws the page, so focus inside it
    // counts as well.
    ASSERT_TRUE(WaitUntil(
        [this] { return view->hasFocus() || view->isAncestorOf(QApplication::focusWidget()); }));
    Point origin = ClientOriginOnScreen(0);
    QPoint expected = view->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(origin.x, expected.x());
    EXPECT_EQ(origin.y, expected.y());
}

} // namespace
