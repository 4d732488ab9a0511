// MapWindow's X window, as anything that watches the desktop's new windows sees it: each load
// makes one, the one whose handle MapWindow gives, and it stays until the window is closed; at
// start and when a search opens the map again.

#include <QTest>
#include <QWebEngineView>
#include <algorithm>
#include <gtest/gtest.h>

#include "app/globals.h"
#include "app/names.h"
#include "app/window_templates.h"
#include "platform/browser/webkit.h"
#include "platform/ui/loaded_windows.h"
#include "search/search_places.h"
#include "tests/support/root_watcher.h"
#include "tests/support/ui/gui.h"

namespace {

using namespace std::chrono_literals;

const std::string kMapTitle = Utf8(u8"地图");
const std::string kPromptTitle = Utf8(u8"信息：");

// Waits until the map page has loaded and what follows it (the page's first frames) is done.
bool MapPageLoaded() {
    auto* view = runtime::WebKitWidget({kMapWindow, kBrowser});
    if (!view)
        return false;
    bool loaded = false;
    QObject::connect(view, &QWebEngineView::loadFinished, view, [&loaded](bool) { loaded = true; });
    bool done = WaitUntil([&loaded] { return loaded; }, 30s);
    Pump(500ms);
    return done;
}

std::vector<std::uint32_t> MapWindowsSeen(const RootWatcher& watcher) {
    std::vector<std::uint32_t> ids;
    for (const auto& window : watcher.windows())
        if (window.title == kMapTitle)
            ids.push_back(window.id);
    return ids;
}

// Windows made and gone again, apart from those the test closed and the prompts.
std::vector<std::uint32_t> ThrownAway(const RootWatcher& watcher,
                                      const std::vector<std::uint32_t>& closed) {
    std::vector<std::uint32_t> ids;
    for (const auto& window : watcher.windows())
        if (window.destroyed && window.title != kPromptTitle &&
            std::find(closed.begin(), closed.end(), window.id) == closed.end())
            ids.push_back(window.id);
    return ids;
}

TEST(MapWindowLoads, EachLoadMakesOneXWindowThatStays) {
    RootWatcher watcher(getenv("DISPLAY"));
    // The prompt's title is read while it is open.
    MessageBoxWatcher prompts([&watcher](const ShownMessage&) { watcher.Poll(); });
    ExternalHandlers handlers;
    handlers.searchPlaces = SearchPlaces;
    InstallWindowTemplates(BuildWindowTemplates(handlers));
    InitGlobals();
    ASSERT_TRUE(LoadStartWindow(kMainWindow));
    const auto first = static_cast<std::uint32_t>(GetComponentHandle({kMapWindow, {}}));
    ASSERT_TRUE(MapPageLoaded());
    watcher.Poll();
    EXPECT_EQ(static_cast<std::uint32_t>(GetComponentHandle({kMapWindow, {}})), first);
    EXPECT_EQ(MapWindowsSeen(watcher), std::vector<std::uint32_t>{first});
    EXPECT_EQ(ThrownAway(watcher, {}), std::vector<std::uint32_t>{});

    // Closed by the user, then opened again by a search that finds no point chosen.
    DestroyComponent({kMapWindow, {}}, true);
    ASSERT_TRUE(WaitUntil([&] {
        return std::any_of(watcher.windows().begin(), watcher.windows().end(),
                           [first](const auto& w) { return w.id == first && w.destroyed; });
    })) << "the closed map window is still on the desktop";
    QTest::mouseClick(runtime::ComponentWidget({kMainWindow, kSearchButton}), Qt::LeftButton);
    ASSERT_EQ(prompts.shown().size(), 1u);
    ASSERT_TRUE(IsWindowLoaded(kMapWindow));
    const auto second = static_cast<std::uint32_t>(GetComponentHandle({kMapWindow, {}}));
    ASSERT_TRUE(MapPageLoaded());
    watcher.Poll();
    EXPECT_EQ(static_cast<std::uint32_t>(GetComponentHandle({kMapWindow, {}})), second);
    EXPECT_EQ(MapWindowsSeen(watcher), (std::vector<std::uint32_t>{first, second}));
    EXPECT_EQ(ThrownAway(watcher, {first}), std::vector<std::uint32_t>{});
    CloseAllWindows();
}

} // namespace
