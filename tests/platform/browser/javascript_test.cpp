/*
 * Runs scripts in a real QtWebEngine page through the Javascript object and checks the texts that
 * come back. The fixture loads a window with one browser, points it at ditu.html and waits until
 * the page answers scripts. Most checks go through one helper that takes a view handle, gets a
 * state for it, runs the script and turns the value into text. The later tests call those steps
 * one by one to see how long handles and values last, and what a closed window or a half-loaded
 * page gives.
 */
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

#include "platform/browser/engine_file.h"
#include "platform/browser/javascript.h"
#include "platform/browser/webkit.h"
#include "platform/core/qt_text.h"
#include "platform/files/program_directory.h"
#include "platform/ui/ui.h"
#include "tests/support/net/http_test_server.h"
#include "tests/support/ui/gui.h"

namespace {

using namespace std::chrono_literals;

const Text kMapWindow = "MapPageWindow";
const ComponentRef kMapBrowser{kMapWindow, "browser"};
const Text kLocationScript = "return document.getElementById(\"lnglat\").value";

// The steps by which the search reads a value from the map page.
Text RunInMap(const Text& script) {
    // The text has to be taken while this object lives: another Javascript does not resolve the
    // values it handed out.
    Javascript js;
    std::intptr_t state = js.GlobalExec(webkit::GetWebView(kMapBrowser));
    std::int64_t value = js.RunScript(webkit::GetWebView(kMapBrowser), script);
    // A step that fails gives 0, and ValueToText turns a state or value of 0 into the empty text.
    // Callers therefore cannot tell a failure from a script that returned an empty string.
    return js.ValueToText(state, value);
}

// A window with one browser component, the size of the program's map.
WindowTemplates MapPageWindow() {
    WindowTemplate w;
    w.name = kMapWindow;
    w.caption = "map page";
    w.width = 892;
    w.height = 672;
    ControlTemplate browser;
    browser.name = kMapBrowser.component;
    browser.kind = ComponentKind::WebKit;
    browser.width = 892;
    browser.height = 642;
    w.controls = {browser};
    return {{w}, {}};
}

// The program's map page (beside the test programs) in the real browser.
class MapPageScripts : public testing::Test {
  protected:
    void SetUp() override {
        // The kit makes its view only when it finds an engine file beside the program.
        const Text engine = ConcatTexts(GetProgramDirectory(), "/", kEngineFileNames[3]);
        // The file is written only when none is found, so an engine file already there keeps its
        // contents.
        if (FindEngineFile().empty())
            std::ofstream(engine.c_str()) << "engine\n";
        InstallWindowTemplates(MapPageWindow());
        // A failed ASSERT here ends the setup, and the test body is then skipped; TearDown still
        // runs.
        ASSERT_TRUE(LoadWindow(kMapWindow));
        const QString page =
            QUrl::fromLocalFile(Q(ConcatTexts(GetProgramDirectory(), "/ditu.html"))).toString();
        ASSERT_TRUE(WriteComponentProperty(kMapBrowser, kPropOwn, FromQString(page)));
        // The script joins two answers: "object" from typeof L and "complete" from readyState.
        // While the page loads the text is empty or different, so the wait goes on; a page whose L
        // is never defined gives "undefinedcomplete" and runs into the time limit.
        ASSERT_TRUE(WaitUntil(
            [] { return RunInMap("return typeof L + document.readyState") == "objectcomplete"; },
            60s))
            << "the map page did not load";
    }
    void TearDown() override { CloseAllWindows(); }

    static QWidget* MapSurface() {
        // QWebEngineView passes its input to an inner widget, its focus proxy. Simulated mouse
        // events must go to that widget, as events sent to the view itself do not reach the page.
        QWebEngineView* view = runtime::WebKitWidget(kMapBrowser);
        return view ? view->focusProxy() : nullptr;
    }
};

} // namespace

TEST_F(MapPageScripts, LngLatIsEmptyBeforeAClickAndThePointAfterALeftClick) {
    EXPECT_EQ(RunInMap(kLocationScript), "");
    QWidget* surface = MapSurface();
    ASSERT_NE(surface, nullptr);
    // A third across and half-way down; on a surface of 892 by 642 that is the point (297, 321).
    const QPoint at(surface->width() / 3, surface->height() / 2);
    QTest::mouseMove(surface, at);
    QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, at);
    Text location;
    // The page handles the click in its own time, so the field is polled. The lambda keeps the
    // last text read in location for the pattern check below.
    EXPECT_TRUE(WaitUntil([&] { return !(location = RunInMap(kLocationScript)).empty(); }, 20s));
    // Two decimals, each with an optional minus and exactly six places, joined by a comma without
    // a space, as in "12.345678,-1.000000".
    static const QRegularExpression point(QStringLiteral("^-?\\d+\\.\\d{6},-?\\d+\\.\\d{6}$"));
    EXPECT_TRUE(point.match(Q(location)).hasMatch()) << location;
}

// Scripts run as function bodies, which is why return works at their top level. Values follow
// JavaScript's own string conversion: the nested array joins to "1,a,2" and -0 loses its sign.
TEST_F(MapPageScripts, ValuesComeBackAsTheirTexts) {
    struct Case {
        const char* script;
        Text expected;
    } cases[] = {
        {"return 'abc'", "abc"},
        {"return 1 + 1", "2"},
        {"return 0.1 + 0.2", "0.30000000000000004"},
        {"return 1e21", "1e+21"},
        {"return -0", "0"},
        {"return true", "true"},
        {"return [1, 'a', [2]]", "1,a,2"},
        {"return {}", "[object Object]"},
        {"return ''", ""},
        {"return '中文地图'", "中文地图"},
        {"return '\\u20ac'", "\x80"},                    // the euro sign, one byte in code page 936
        {"return '\\ud83d\\ude00'", "\x94\x39\xFC\x36"}, // outside 936: its GB18030 bytes
        {"return this === window", "true"},              // the page's global context
        {"var x = 2; return x * 3", "6"},
        {"return typeof map", "object"}, // the page's own globals
        {"return document.getElementById('lnglat').id", "lnglat"},
        {"// a comment to the end of the line", ""}, // the body's end stays outside the comment
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(RunInMap(c.script), c.expected);
    }
}

TEST_F(MapPageScripts, NoValueOrAFailingScriptGivesEmpty) {
    const char* scripts[] = {
        "return undefined",
        "return null",
        "document.title = 'x'",
        "throw new Error('no')",
        "return document.getElementById('no-such-element').value",
        "return no_such_name",
        "return (",
        "return {toString: function() { throw 1; }}",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        EXPECT_EQ(RunInMap(script), "");
    }
    // Shows that the page survived the failures above, and that their empty texts did not come
    // from a page that had stopped answering.
    EXPECT_EQ(RunInMap("return 'still running'"), "still running");
}

TEST_F(MapPageScripts, ValuesLiveAsLongAsTheScriptObject) {
    Javascript js;
    std::intptr_t view = webkit::GetWebView(kMapBrowser);
    std::intptr_t state = js.GlobalExec(view);
    ASSERT_NE(view, 0);
    ASSERT_NE(state, 0);
    std::int64_t first = js.RunScript(view, "return 'first'");
    std::int64_t second = js.RunScript(view, "return 'second'");
    // The values are read in the reverse order of their making, so a later script must not
    // overwrite an earlier result.
    EXPECT_EQ(js.ValueToText(state, second), "second");
    EXPECT_EQ(js.ValueToText(state, first), "first");
    EXPECT_EQ(js.ValueToText(0, first), "");
    EXPECT_EQ(js.ValueToText(state, 0), "");
    // A number this object did not hand out is refused, and below a new Javascript refuses even a
    // valid number of this one.
    EXPECT_EQ(js.ValueToText(state, second + 1), "");
    EXPECT_EQ(Javascript().ValueToText(state, first), "");
}

TEST_F(MapPageScripts, ClosedMapWindowGivesNoViewAndEmpty) {
    std::intptr_t before = webkit::GetWebView(kMapBrowser);
    ASSERT_NE(before, 0);
    // QPointer turns null when the view is deleted, so the wait below can watch for that; a plain
    // pointer would dangle.
    QPointer<QWebEngineView> view = runtime::WebKitWidget(kMapBrowser);
    DestroyComponent({kMapWindow, {}}, true);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowLoaded(kMapWindow) && !view; }, 10s));
    EXPECT_EQ(webkit::GetWebView(kMapBrowser), 0);
    Javascript js;
    EXPECT_EQ(js.GlobalExec(0), 0);
    EXPECT_EQ(js.RunScript(0, kLocationScript), 0);
    EXPECT_EQ(RunInMap(kLocationScript), "");
    // A handle taken while the window was open finds nothing now.
    EXPECT_EQ(js.GlobalExec(before), 0);
    EXPECT_EQ(js.RunScript(before, "return 1"), 0);
}

// A page whose body stops coming half-way: its document exists, but it has not finished loading.
TEST_F(MapPageScripts, PageStillLoadingGivesEmpty) {
    auto server = std::make_unique<HttpTestServer>();
    HttpAnswer page = HttpAnswer::Stall(
        "<!DOCTYPE html><html><head><title>half</title></head><body><p id=\"lnglat\">1,2</p>"
        "<script>var started = 1;</script>" +
            std::string(2000, ' '),
        2100);
    page.contentType = "text/html;charset=utf-8";
    page.body += "</body></html>";
    server->SetDefaultAnswer(page);
    ASSERT_TRUE(WriteComponentProperty(kMapBrowser, kPropOwn, server->BaseUrl() + "/half.html"));
    QWebEngineView* view = runtime::WebKitWidget(kMapBrowser);
    ASSERT_NE(view, nullptr);
    // The new title shows that the half page has replaced the map page, so the checks below do not
    // run against the old document.
    ASSERT_TRUE(WaitUntil([&] { return view->title() == QStringLiteral("half"); }, 30s));
    // If the load had already ended, the empty texts below would prove nothing about a page still
    // loading.
    ASSERT_TRUE(view->page()->isLoading());
    EXPECT_EQ(RunInMap("return 'loading'"), "");
    EXPECT_EQ(RunInMap("return started"), "");

    // Once the transfer ends the load is over, and scripts run again.
    server.reset();
    EXPECT_TRUE(WaitUntil([] { return RunInMap("return 'done'") == "done"; }, 30s));
}
