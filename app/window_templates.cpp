/*
 * Describes both windows as data: their sizes, controls and event bindings. BuildWindowTemplates
 * joins the two descriptions with one list of bindings, in which the app's own handlers are fixed
 * and the search, keyword and export handlers come from the caller. Templates and bindings refer
 * to controls by the same name constants, which is what ties a handler to its control.
 */
#include "app/window_templates.h"

#include "app/names.h"
#include "app/private/map_marker.h"
#include "app/private/windows.h"

namespace {

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kSilver{192, 192, 192};

WindowTemplate MainWindowTemplate() {
    WindowTemplate w;
    w.name = kMainWindow;
    w.caption = "Loxtra";
    w.left = 50;
    w.top = 50;
    w.width = 565;
    w.height = 672;
    w.background = kWhite;
    // Sets the fields each control of this window needs; the others keep ControlTemplate's
    // defaults unless assigned below.
    auto control = [](const char* name, ComponentKind kind, int l, int t, int width, int height) {
        ControlTemplate c;
        c.name = name;
        c.kind = kind;
        c.left = l;
        c.top = t;
        c.width = width;
        c.height = height;
        return c;
    };
    ControlTemplate dialog = control(kDialog, ComponentKind::CommonDlg, 224, 384, 80, 32);
    dialog.tabStop = false;
    ControlTemplate exportButton = control(kExportButton, ComponentKind::Button, 448, 5, 112, 40);
    exportButton.text = "导出";
    // Starts just under the top row, which ends at 5 + 40 = 45, and ends level with the export
    // button at 448 + 112 = 560.
    ControlTemplate list = control(kResultList, ComponentKind::ListView, 0, 48, 560, 600);
    list.columns = {{"店名", 100, ColumnAlign::Left},
                    {"电话", 80, ColumnAlign::Left},
                    {"类别", 100, ColumnAlign::Left},
                    {"地址", 300, ColumnAlign::Left}};
    list.background = kWhite;
    ControlTemplate searchButton = control(kSearchButton, ComponentKind::Button, 319, 5, 112, 40);
    searchButton.text = "查询";
    ControlTemplate keyword = control(kKeywordBox, ComponentKind::EditBox, 5, 5, 307, 40);
    keyword.text = "店";
    w.controls = {dialog, exportButton, list, searchButton, keyword};
    return w;
}

WindowTemplate MapWindowTemplate() {
    WindowTemplate w;
    w.name = kMapWindow;
    w.caption = "地图";
    w.left = 50;
    w.top = 50;
    w.width = 892;
    w.height = 672;
    ControlTemplate marker;
    marker.name = kMarker;
    marker.kind = ComponentKind::Label;
    marker.left = 8;
    marker.top = 8;
    marker.width = 16;
    marker.height = 16;
    // Hidden until OnMapLeftButtonDown shows and moves it. That handler subtracts 8, half of the
    // 16 set here, so a new size needs a new offset there.
    marker.visible = false;
    marker.tabStop = false;
    marker.background = kRed;
    marker.foreground = kSilver;
    ControlTemplate browser;
    // Left and top keep their defaults. The marker handler reads them at run time, so moving the
    // browser needs no change there.
    browser.name = kBrowser;
    browser.kind = ComponentKind::WebKit;
    browser.width = 892;
    browser.height = 642;
    w.controls = {marker, browser};
    return w;
}

// Adapts a handler without parameters to the EventHandler signature by dropping the event's
// arguments. The returned lambda owns the callable, so it stays valid after the caller's copy is
// gone.
EventHandler NoArguments(std::function<void()> handler) {
    return [handler = std::move(handler)](const EventArgs&) { handler(); };
}

} // namespace

WindowTemplates BuildWindowTemplates(const ExternalHandlers& handlers) {
    WindowTemplates templates;
    templates.windows = {MainWindowTemplate(), MapWindowTemplate()};
    auto& b = templates.bindings;
    // An empty control name stands for the window itself.
    b.push_back({kMainWindow, {}, kEventCreated, NoArguments(OnMainWindowCreated)});
    b.push_back({kMainWindow, {}, kEventMoved, NoArguments(OnMainWindowMoved)});
    b.push_back({kMainWindow, {}, kEventDestroyed, NoArguments(OnMainWindowDestroyed)});
    b.push_back({kMapWindow, {}, kEventCreated, NoArguments(OnMapWindowCreated)});
    // The event must carry at least three values, although the handler then reads the cursor
    // instead.
    b.push_back({kMapWindow, kBrowser, kEventLeftButtonDown, [](const EventArgs& e) {
                     OnMapLeftButtonDown(e.values[0], e.values[1], e.values[2]);
                 }});
    // Calling an empty std::function throws, so each external handler is tested before it is
    // bound.
    if (handlers.searchPlaces)
        b.push_back(
            {kMainWindow, kSearchButton, kEventClicked, NoArguments(handlers.searchPlaces)});
    if (handlers.keywordKeyUp)
        b.push_back(
            {kMainWindow, kKeywordBox, kEventKeyUp,
             [h = handlers.keywordKeyUp](const EventArgs& e) { h(e.values[0], e.values[1]); }});
    if (handlers.exportClicked)
        b.push_back(
            {kMainWindow, kExportButton, kEventClicked, NoArguments(handlers.exportClicked)});
    return templates;
}
