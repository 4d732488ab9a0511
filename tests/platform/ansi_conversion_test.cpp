// Texts crossing between the program's code page and UTF-16.

#include <gtest/gtest.h>

#include "platform/core/codepage.h"

TEST(AnsiConversion, RoundTripsTheProgramsTexts) {
    for (const char* text : {"", "Loxtra", "请在右侧地图中选择需要查询的位置", "张喆 010-1234", "信息："}) {
        std::u16string wide = AnsiToWide(text);
        EXPECT_EQ(WideToAnsi(wide), text) << text;
    }
    EXPECT_EQ(AnsiToWide("地图"), u"地图");
}

// An answer converted into GB18030 may hold characters outside code page 936 as four-byte
// sequences; they survive the trip through UTF-16.
TEST(AnsiConversion, KeepsCharactersOutside936) {
    std::u16string rare = u"\U00020000\u00B7\u20AC";
    Text text = WideToAnsi(rare);
    EXPECT_EQ(text.substr(0, 4), "\x95\x32\x82\x36");
    EXPECT_EQ(AnsiToWide(text), rare);
}

TEST(AnsiConversion, BrokenInputBecomesReplacementCharacters) {
    EXPECT_EQ(AnsiToWide("a\xFF" "b"), u"a\uFFFDb");
    EXPECT_EQ(WideToAnsi(u"a\xD800" "b"), "a?b");
}

TEST(WideToCodePage, UsesEachCodePagesOwnBytes) {
    struct {
        int codePage;
        std::u16string text;
        std::optional<std::string> expected;
    } cases[] = {
        {936, u"地图", "\xB5\xD8\xCD\xBC"},
        {0, u"地图", "\xB5\xD8\xCD\xBC"},          // 0: the system ANSI code page
        {936, u"a\U0001F600b", "a?b"},              // lacking in 936: its default character
        {65001, u"地图", "\xE5\x9C\xB0\xE5\x9B\xBE"},
        {54936, u"\U0001F600", "\x94\x39\xFC\x36"},
        {12345, u"abc", std::nullopt},             // a code page that is not known
    };
    for (const auto& c : cases)
        EXPECT_EQ(WideToCodePage(c.text, c.codePage), c.expected) << c.codePage;
}
