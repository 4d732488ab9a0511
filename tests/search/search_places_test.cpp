// The place search end to end: the real windows, the real map page in the real browser, and the
// place service played by a server on 127.0.0.1.

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWebEngineView>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

#include "app/globals.h"
#include "app/names.h"
#include "app/window_templates.h"
#include "platform/browser/javascript.h"
#include "platform/browser/webkit.h"
#include "platform/ui/loaded_windows.h"
#include "search/place_service.h"
#include "search/search_places.h"
#include "tests/support/fixtures.h"
#include "tests/support/net/http_test_server.h"
#include "tests/support/ui/gui.h"
#include "tests/support/x11_client.h"
#include "tests/support/x_desktop.h"

namespace {

using namespace std::chrono_literals;

const char* const kKey = "0123456789abcdef0123456789abcdef";
const ComponentRef kList{kMainWindow, kResultList};
const char* const kAroundPath = "/v3/place/around";

Text Location() {
    Javascript js;
    const ComponentRef browser{kMapWindow, kBrowser};
    std::intptr_t state = js.GlobalExec(webkit::GetWebView(browser));
    return js.ValueToText(state, js.RunScript(webkit::GetWebView(browser), LocationScript));
}

// The program's windows with the search bound as main() binds it, the service played by `server`.
bool StartProgram(const HttpTestServer& server) {
    setenv("LOXTRA_PLACE_SERVICE", server.BaseUrl().c_str(), 1);
    setenv("LOXTRA_PLACE_KEY", kKey, 1);
    KeepPlaceServiceKey();
    ExternalHandlers handlers;
    handlers.searchPlaces = SearchPlaces;
    handlers.keywordKeyUp = OnKeywordKeyUp;
    InstallWindowTemplates(BuildWindowTemplates(handlers));
    InitGlobals();
    return LoadStartWindow(kMainWindow);
}

class SearchPlacesTest : public testing::Test {
  protected:
    void SetUp() override {
        server.SetAnswer(kAroundPath, HttpAnswer::Fixture("search", "two_places.json"));
        ASSERT_TRUE(StartProgram(server));
        ASSERT_EQ(getenv("LOXTRA_PLACE_KEY"), nullptr);
        ASSERT_TRUE(WaitForMapPage());
    }
    void TearDown() override { CloseAllWindows(); }

    static bool WaitForMapPage() {
        Javascript js;
        return WaitUntil(
            [&] {
                std::intptr_t view = webkit::GetWebView({kMapWindow, kBrowser});
                return js.ValueToText(
                           js.GlobalExec(view),
                           js.RunScript(view, "return typeof L + document.readyState")) ==
                       "objectcomplete";
            },
            60s);
    }

    // A left click on the map, as the user makes it; the point the page keeps afterwards.
    static Text ChoosePoint() {
        QWidget* surface = runtime::WebKitWidget({kMapWindow, kBrowser})->focusProxy();
        const QPoint at(surface->width() / 3, surface->height() / 2);
        QTest::mouseMove(surface, at);
        QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, at);
        Text location;
        WaitUntil([&] { return !(location = Location()).empty(); }, 20s);
        return location;
    }

    // As the user closes it: the window is gone from the desktop before the next click.
    static void CloseMapWindow() {
        DestroyComponent({kMapWindow, {}}, true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Pump(100ms);
    }

    static QLineEdit* Keyword() {
        return static_cast<QLineEdit*>(runtime::ComponentWidget({kMainWindow, kKeywordBox}));
    }
    static void ClickSearch() {
        QTest::mouseClick(runtime::ComponentWidget({kMainWindow, kSearchButton}), Qt::LeftButton);
    }
    static int Rows() { return ListView::GetItemCount(kList); }
    static std::vector<Text> Row(int r) {
        return {ListView::GetItemText(kList, r, 0), ListView::GetItemText(kList, r, 1),
                ListView::GetItemText(kList, r, 2), ListView::GetItemText(kList, r, 3)};
    }

    HttpTestServer server;
    MessageBoxWatcher messages;
};

// The highest resident size of this process since the last ResetPeakMemory, in bytes.
std::size_t PeakMemory() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:"))
            return std::stoul(line.substr(6)) * 1024;
    return 0;
}

void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

const std::vector<Text> kFirst{"天安门广场", "010-65118107", "风景名胜;风景名胜;国家级景点",
                               "北京市东城区东长安街"};
const std::vector<Text> kSecond{"北京饭店", "010-65137766;010-65263388",
                                "住宿服务;宾馆酒店;五星级宾馆", "北京市东城区东长安街33号"};

// The user at the prompt: once it has the focus, Enter goes down on it; once it has closed and
// the desktop has given the focus back to the main window (as a window manager does; here the
// test does it, through the X server), the key comes up again. A prompt beyond the first is
// counted and closed.
class UserAtThePrompt {
  public:
    UserAtThePrompt(X11Client& x, QWidget* main) : x_(x), main_(main) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start();
    }
    int prompts() const { return prompts_; }
    bool released() const { return released_; }

  private:
    void Look() {
        QMessageBox* box = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<QMessageBox*>(widget); b && b->isVisible())
                box = b;
        if (box && box != current_) {
            current_ = box;
            ++prompts_;
        }
        if (box && prompts_ > 1) {
            box->accept();
        } else if (box && !pressed_ && box->isActiveWindow()) {
            pressed_ = true;
            x_.KeyDown(kKeysymReturn);
        } else if (!box && pressed_ && !released_ && !main_->isActiveWindow()) {
            if (!focused_)
                x_.Focus(static_cast<std::uint32_t>(main_->winId()));
            focused_ = true;
        } else if (!box && pressed_ && !released_) {
            released_ = true;
            x_.KeyUp(kKeysymReturn);
        }
    }

    X11Client& x_;
    QWidget* main_;
    QTimer timer_;
    QPointer<QMessageBox> current_;
    int prompts_ = 0;
    bool pressed_ = false, focused_ = false, released_ = false;
};

} // namespace

// Enter released in the keyword box and a click on "查询" each run one search; the request is the
// seven pieces joined, the keyword through encodeURI and the location as the page keeps it.
TEST_F(SearchPlacesTest, EnterAndTheSearchButtonEachAppendTheAnswersPlaces) {
    Text location = ChoosePoint();
    ASSERT_FALSE(location.empty());
    Keyword()->setText(QStringLiteral(u"咖啡&茶=1 店"));
    QTest::keyClick(Keyword(), Qt::Key_Return);
    ASSERT_TRUE(server.WaitForRequests(1));
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(Row(0), kFirst);
    EXPECT_EQ(Row(1), kSecond);

    ClickSearch();
    ASSERT_TRUE(server.WaitForRequests(2));
    ASSERT_EQ(Rows(), 4);
    EXPECT_EQ(Row(2), kFirst);
    EXPECT_EQ(Row(3), kSecond);

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.Path(), kAroundPath);
        EXPECT_EQ(request.Query(),
                  ConcatTexts("key=", kKey, "&location=", location,
                              "&keywords=%E5%92%96%E5%95%A1&%E8%8C%B6=1%20%E5%BA%97"));
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(SearchPlacesTest, OnlyTheReleaseOfEnterSearches) {
    ChoosePoint();
    Keyword()->setText(QString());
    QTest::keyClick(Keyword(), Qt::Key_A);
    QTest::keyClick(Keyword(), Qt::Key_Tab);
    Pump(300ms);
    EXPECT_TRUE(server.Requests().empty());

    // With Shift or Ctrl held Enter still searches; an empty box sends an empty keyword.
    Keyword()->setText(QString());
    QTest::keyClick(Keyword(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(Keyword(), Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    ASSERT_TRUE(server.WaitForRequests(2));
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[0].Query().ends_with("&keywords="));
    EXPECT_EQ(Rows(), 4);
}

TEST_F(SearchPlacesTest, WithoutAChosenPointOnlyThePromptShows) {
    ClickSearch();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral(u"请在右侧地图中选择需要查询的位置"));
    EXPECT_EQ(messages.shown()[0].caption, QStringLiteral(u"信息："));
    EXPECT_EQ(messages.shown()[0].icon, QMessageBox::Information);
    Pump(200ms);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(Rows(), 0);
}

// A closed map reads as no chosen point: MapWindow opens again, docked, then the prompt.
TEST_F(SearchPlacesTest, AClosedMapWindowOpensAgainBeforeThePrompt) {
    ChoosePoint();
    CloseMapWindow();
    ASSERT_FALSE(IsWindowLoaded(kMapWindow));
    WriteComponentProperty({kMainWindow, {}}, kPropLeft, 100);

    ClickSearch();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral(u"请在右侧地图中选择需要查询的位置"));
    ASSERT_TRUE(IsWindowLoaded(kMapWindow));
    EXPECT_EQ(ReadComponentProperty({kMapWindow, {}}, kPropLeft).ToInt(), 100 + 565);
    EXPECT_EQ(ReadComponentProperty({kMapWindow, {}}, kPropTop).ToInt(),
              ReadComponentProperty({kMainWindow, {}}, kPropTop).ToInt());
    EXPECT_FALSE(ReadComponentProperty({kMapWindow, kMarker}, kPropVisible).ToBool());
    EXPECT_TRUE(WaitForMapPage());
    EXPECT_EQ(Location(), "");
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(SearchPlacesTest, AnotherProgramsMapTitleKeepsMapWindowClosed) {
    ForeignWindow other({u"--title", u"别人的地图"});
    ASSERT_TRUE(other.started());
    CloseMapWindow();

    ClickSearch();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral(u"请在右侧地图中选择需要查询的位置"));
    EXPECT_FALSE(IsWindowLoaded(kMapWindow));
    EXPECT_TRUE(other.running());
    EXPECT_TRUE(server.Requests().empty());
}

// Answers that hold no readable place add no rows and show nothing; an error status with places
// in its body still gives their rows.
TEST_F(SearchPlacesTest, FailedRequestsAndAnswersAddNoRows) {
    Text location = ChoosePoint();
    ASSERT_FALSE(location.empty());
    std::string places = ReadFixture("search", "two_places.json");
    // Within the first of 北京饭店's three-byte characters: the first place came whole.
    std::size_t insideCharacter = places.find("\xE5\x8C\x97\xE4\xBA\xAC\xE9\xA5\xAD") + 1;
    struct Case {
        const char* name;
        HttpAnswer answer;
        int rows;
    } cases[] = {
        {"not UTF-8", HttpAnswer::Fixture("search", "invalid_utf8.json"), 0},
        {"cut off inside a character", HttpAnswer::CutOff(places, insideCharacter), 0},
        {"an error answer", HttpAnswer::Fixture("search", "error_answer.json"), 0},
        {"status 500 with places", HttpAnswer::Body(places, 500), 2},
    };
    int expected = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.ClearRequests();
        server.SetAnswer(kAroundPath, c.answer);
        ClickSearch();
        EXPECT_TRUE(server.WaitForRequests(1));
        expected += c.rows;
        EXPECT_EQ(Rows(), expected);
    }

    // A service that cannot be reached.
    setenv("LOXTRA_PLACE_SERVICE",
           ("http://127.0.0.1:" + std::to_string(UnusedLocalPort())).c_str(), 1);
    ClickSearch();
    EXPECT_EQ(Rows(), expected);
    EXPECT_TRUE(messages.shown().empty());
}

// Bytes that come slowly keep the answer coming, though fewer than one a second arrive: only a
// silence as long as the stall limit ends a transfer.
TEST_F(SearchPlacesTest, AnAnswerWhoseLastBytesComeSlowlyGivesAllItsRows) {
    ASSERT_FALSE(ChoosePoint().empty());
    // The answer ends with the second place's last byte, so its row needs every slow byte.
    std::string places = ReadFixture("search", "two_places.json");
    places.resize(places.find("\",", places.rfind("\"adname\":") + 10) + 2);
    HttpLimitsGuard limits({60s, 3s});
    server.SetAnswer(kAroundPath, HttpAnswer::Trickle(places, 30, 1600ms));
    ClickSearch();
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(Row(0), kFirst);
    EXPECT_EQ(Row(1), kSecond);
}

// An answer that never ends stops at the body limit, as one that breaks off; the program stays
// small and the window goes on answering.
TEST_F(SearchPlacesTest, AnEndlessAnswerEndsAtTheBodyLimit) {
    ASSERT_FALSE(ChoosePoint().empty());
    ResetPeakMemory();
    server.SetAnswer(kAroundPath,
                     HttpAnswer::Endless(std::string(1 << 20, ' '), std::size_t{1280} << 20));
    ClickSearch();
    EXPECT_LT(PeakMemory(), std::size_t{1000} * 1000 * 1000);
    EXPECT_EQ(Rows(), 0);

    server.SetAnswer(kAroundPath, HttpAnswer::Fixture("search", "two_places.json"));
    ClickSearch();
    EXPECT_EQ(Rows(), 2);
    EXPECT_TRUE(messages.shown().empty());
}

// A point that a replaced map page writes with a space still reaches the service, the space
// percent-encoded, as a browser sends it.
TEST_F(SearchPlacesTest, ALocationWithASpaceGoesOutPercentEncoded) {
    Javascript js;
    js.RunScript(webkit::GetWebView({kMapWindow, kBrowser}),
                 R"(document.getElementById("lnglat").value = "116.39, 39.90"; return 1)");
    ASSERT_EQ(Location(), "116.39, 39.90");
    Keyword()->setText(QStringLiteral(u"店"));
    ClickSearch();
    ASSERT_TRUE(server.WaitForRequests(1, 5s));
    EXPECT_EQ(server.Requests()[0].Query(),
              ConcatTexts("key=", kKey, "&location=116.39,%2039.90&keywords=%E5%BA%97"));
    EXPECT_EQ(Rows(), 2);
}

// A session from the keyboard alone, with the keys through the X server: Enter in the keyword
// box with no point chosen shows the prompt, Enter on the prompt closes it, and the release of
// that Enter, landing back in the box, starts nothing.
TEST(KeyboardSession, EnterOnThePromptClosesItAndStartsNoSecondSearch) {
    HttpTestServer server;
    server.SetAnswer(kAroundPath, HttpAnswer::Fixture("search", "two_places.json"));
    ASSERT_TRUE(StartProgram(server));

    // The user has come to the keyword box (Alt+Tab, Tab); the keys go through the X server.
    QWidget* main = runtime::WindowWidget(kMainWindow);
    QWidget* keyword = runtime::ComponentWidget({kMainWindow, kKeywordBox});
    main->activateWindow();
    ASSERT_TRUE(WaitUntil([main] { return main->isActiveWindow(); }));
    keyword->setFocus();
    ASSERT_TRUE(WaitUntil([keyword] { return keyword->hasFocus(); }));

    X11Client x(getenv("DISPLAY"));
    UserAtThePrompt user(x, main);
    x.KeyDown(kKeysymReturn);
    x.KeyUp(kKeysymReturn);
    ASSERT_TRUE(WaitUntil([&] { return user.released(); })) << "no prompt took the Enter key";
    Pump(1s);
    EXPECT_EQ(user.prompts(), 1);
    EXPECT_TRUE(server.Requests().empty());
    CloseAllWindows();
}
