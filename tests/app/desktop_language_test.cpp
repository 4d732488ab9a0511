// The toolkit's own texts in the desktop's language: the real program under a LANG of its own,
// its save dialog opened as the user opens it (a point on the map, "查询", then "导出").

#include <gtest/gtest.h>

#include "tests/support/net/http_test_server.h"
#include "tests/support/program_on_screen.h"
#include "tests/support/program_process.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/ui/gui.h"
#include "tests/support/x11_client.h"

namespace {

using namespace std::chrono_literals;

struct Language {
    const char* lang;
    std::u8string_view saveTitle;
};

void PrintTo(const Language& language, std::ostream* out) {
    *out << language.lang;
}

class DesktopLanguage : public testing::TestWithParam<Language> {};

TEST_P(DesktopLanguage, TheSaveDialogIsTitledInIt) {
    const Language& language = GetParam();
    HttpTestServer server;
    server.SetAnswer("/v3/place/around", HttpAnswer::Fixture("search", "two_places.json"));
    X11Client x(getenv("DISPLAY"));
    ScopedEnvironment desktop({{"LANG", language.lang},
                               {"LC_ALL", ""},
                               {"LC_MESSAGES", ""},
                               {"LANGUAGE", ""},
                               {"LOXTRA_PLACE_SERVICE", server.BaseUrl()},
                               {"LOXTRA_PLACE_KEY", "0123456789abcdef0123456789abcdef"},
                               {"LOXTRA_MAP_PAGE", ""}});
    ProgramProcess program(getenv("DISPLAY"));
    ASSERT_TRUE(ChoosePointOnMap(x, 30s)) << "the map was not drawn";
    ClickMainWindowAt(x, {375, 25}); // "查询"
    ASSERT_TRUE(server.WaitForRequests(1)) << "no search went out";
    Pump(300ms);                     // the rows go in once the answer is read
    ClickMainWindowAt(x, {504, 25}); // "导出"
    EXPECT_TRUE(x.WaitForWindow(Utf8(language.saveTitle), 20s));
}

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopLanguage,
                         testing::Values(Language{"zh_CN.UTF-8", u8"另存为"},
                                         Language{"en_US.UTF-8", u8"Save As"},
                                         Language{"C", u8"Save As"}),
                         [](const testing::TestParamInfo<Language>& info) {
                             std::string name = info.param.lang;
                             std::erase_if(name, [](char c) { return !std::isalnum(c); });
                             return name;
                         });

} // namespace
