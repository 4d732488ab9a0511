/*
 * Checks how titles, class names and ids are read from another process's windows, and how wide
 * text is converted to a code page. Wide text travels as a ByteSet of UTF-16 units, which Units
 * builds for the inputs and Bytes matches with the expected output. DefaultCodePage is shared
 * state that the last test changes, so the fixture calls InitGlobals before each test.
 */
#include <gtest/gtest.h>
#include <string>

#include "app/globals.h"
#include "app/private/window_texts.h"
#include "tests/support/x_desktop.h"

namespace {

// Puts the low byte first: U+5730 becomes 0x30, 0x57. No closing zero unit is added; a caller that
// wants one includes it in the text.
ByteSet Units(std::u16string_view text) {
    ByteSet bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

ByteSet Bytes(std::string_view text) {
    return ByteSet(text.begin(), text.end());
}

class WindowTexts : public testing::Test {
  protected:
    void SetUp() override { InitGlobals(); }
};

TEST_F(WindowTexts, TitlesComeInTheDefaultCodePage) {
    // A character that the code page lacks becomes a single "?", even when it takes two UTF-16
    // units, as the emoji does. With both names given, the one from --title is expected.
    struct Case {
        std::vector<std::u16string> arguments;
        Text title;
    } cases[] = {
        {{u"--title", u"百度地图"}, "百度地图"},
        {{u"--title", u"地图🙂图"}, "地图?图"},
        {{u"--title", u"地\U00020000图 Map"}, "地?图 Map"},
        {{u"--wm-name", u"Plain name"}, "Plain name"},
        {{u"--title", u"新名字", u"--wm-name", u"old name"}, "新名字"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        ForeignWindow foreign(c.arguments);
        ASSERT_TRUE(foreign.started());
        EXPECT_EQ(GetWindowTitle(foreign.window()), c.title);
        if (c.title.empty()) {
            // An untitled window gives no bytes at all, not even the closing zero unit.
            EXPECT_TRUE(GetWindowTitleWide(foreign.window()).empty());
        }
    }
}

TEST_F(WindowTexts, WideTitleEndsInAZeroUnit) {
    ForeignWindow foreign({u"--title", u"地图"});
    ASSERT_TRUE(foreign.started());
    // The explicit length 3 keeps the zero in the string; built from the pointer alone, it would
    // end before it.
    EXPECT_EQ(GetWindowTitleWide(foreign.window()), Units(std::u16string(u"地图\0", 3)));
}

TEST_F(WindowTexts, IdsAndClassOfAnotherProcess) {
    std::u16string longest(256, u'C');
    ForeignWindow foreign({u"--title", u"ids", u"--class", longest});
    ASSERT_TRUE(foreign.started());
    EXPECT_EQ(GetWindowProcessId(foreign.window()), foreign.pid());
    EXPECT_EQ(GetWindowThreadId(foreign.window()), foreign.pid());
    EXPECT_EQ(GetWindowClass(foreign.window()), Text(256, 'C'));

    ForeignWindow tooLong({u"--class", std::u16string(300, u'x')});
    ASSERT_TRUE(tooLong.started());
    // A class name of 256 characters comes back whole, while one of 300 is cut to 259.
    EXPECT_EQ(GetWindowClass(tooLong.window()), Text(259, 'x'));
}

TEST_F(WindowTexts, ADestroyedWindowGivesZerosAndEmptyTexts) {
    ForeignWindow foreign({u"--title", u"地图", u"--class", u"Gone"});
    ASSERT_TRUE(foreign.started());
    // The number is kept from before Close(), so the calls below ask about a window that is gone.
    int window = foreign.window();
    foreign.Close();
    EXPECT_EQ(GetWindowProcessId(window), 0);
    EXPECT_EQ(GetWindowThreadId(window), 0);
    EXPECT_EQ(GetWindowTitle(window), "");
    EXPECT_EQ(GetWindowClass(window), "");
}

TEST_F(WindowTexts, WideToMultiByte) {
    // Conversion stops at the first zero unit, so "ab", zero, "c" gives "ab". A last byte without
    // its partner is dropped, code page 0 selects the system's, and an unknown one gives an empty
    // result.
    struct Case {
        const char* what;
        ByteSet units;
        int codePage;
        ByteSet bytes;
    } cases[] = {
        {"empty", {}, 936, {}},
        {"zero unit first", Units(std::u16string(u"\0a", 2)), 936, {}},
        {"zero unit inside", Units(std::u16string(u"ab\0c", 4)), 936, Bytes("ab")},
        {"code page 936", Units(u"地图"), 936, Bytes("\xB5\xD8\xCD\xBC")},
        {"system code page", Units(u"地图"), 0, Bytes("\xB5\xD8\xCD\xBC")},
        {"UTF-8", Units(u"地图"), 65001, Bytes("\xE5\x9C\xB0\xE5\x9B\xBE")},
        {"GB18030 four bytes", Units(u"\U00020000"), 54936, Bytes("\x95\x32\x82\x36")},
        {"lacking character", Units(u"a\U00020000b"), 936, Bytes("a?b")},
        {"odd trailing byte", ByteSet{'A', 0, 'B'}, 936, Bytes("A")},
        {"single byte", ByteSet{'A'}, 936, {}},
        {"unknown code page", Units(u"abc"), 12345, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A separate copy is passed, so that a change made to it would show against the case's own
        // units.
        ByteSet input = c.units;
        EXPECT_EQ(WideToMultiByte(input, c.codePage), c.bytes);
        EXPECT_EQ(input, c.units) << "the input is not changed";
    }
}

TEST_F(WindowTexts, WideToTextCodePageAndDefaultCodePage) {
    ByteSet map = Units(u"地图");
    // The last argument decides whether the given code page counts: with true, 65001 yields UTF-8.
    EXPECT_EQ(WideToTextCodePage(map, 65001, true), "\xE5\x9C\xB0\xE5\x9B\xBE");
    EXPECT_EQ(WideToTextCodePage(map, 65001, false), "地图")
        << "the system's code page, whatever is passed";
    EXPECT_EQ(WideToTextCodePage(map, 12345, true), "");
    EXPECT_EQ(WideToText(map), "地图");
    DefaultCodePage = 65001;
    EXPECT_EQ(WideToText(map), "\xE5\x9C\xB0\xE5\x9B\xBE") << "read at every call";
    // Undoes the change to DefaultCodePage. The EXPECT checks don't leave the test on failure, so
    // this line is still reached.
    InitGlobals();
}

} // namespace
