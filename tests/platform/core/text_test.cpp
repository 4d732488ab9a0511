// The runtime's text operations over code-page-936 bytes.

#include <climits>
#include <gtest/gtest.h>

#include "platform/core/text.h"

namespace {

struct FindCase {
    const char* text;
    const char* sought;
    int start;
    bool caseInsensitive;
    int expected;
};

// "地图" is B5D8 CDBC in code page 936; B0B5 D8CD BCA1 holds those four bytes only from the second
// byte of its first character on.
const FindCase kFindCases[] = {
    {"abcab", "ab", 1, false, 1},
    {"abcab", "ab", 2, false, 4},
    {"abcab", "ab", -5, false, 1}, // a start below 1 counts as 1
    {"abcab", "ab", 5, false, -1},
    {"abcab", "", 5, false, 1}, // empty sought: 1 while a byte is left
    {"abcab", "", 6, false, -1},
    {"", "", 1, false, -1},
    {"xAAaa", "aa", 3, false, 4},
    {"xAAaa", "aa", 1, true, 2},
    {"xAAaa", "AA", 1, false, 2},
    {"打开地图窗口", "地图", 1, false, 5},
    {"\xB0\xB5\xD8\xCD\xBC\xA1", "地图", 1, false, -1}, // only from a second byte: no match
    {"\xB5\xE4\xD8\xCD", "\xE4\xD8", 1, false, -1},
    {"地图", "地图", 2, false, -1}, // the start lies inside the first character
    {"中ab", "ab", 1, false, 3},
    {"Loxtra 地图", "LOXTRA", 1, false, -1},
    {"Loxtra 地图", "LOXTRA", 1, true, 1},
};

} // namespace

TEST(FindTextPosition, Cases) {
    for (const auto& c : kFindCases)
        EXPECT_EQ(FindTextPosition(c.text, c.sought, c.start, c.caseInsensitive), c.expected)
            << "text '" << c.text << "' sought '" << c.sought << "' start " << c.start;
}

TEST(ToInteger, ReadsTheLeadingNumber) {
    struct {
        const char* text;
        int expected;
    } cases[] = {{"123", 123},
                 {"123abc", 123},
                 {"  -42x", -42},
                 {"+7", 7},
                 {"地图", 0},
                 {"", 0},
                 {"x12", 0},
                 {"99999999999", INT_MAX},
                 {"-99999999999", INT_MIN}};
    for (const auto& c : cases)
        EXPECT_EQ(ToInteger(c.text), c.expected) << c.text;
}

TEST(ReplaceSubText, ReplacesEveryOccurrenceOnCharacterBoundaries) {
    EXPECT_EQ(ReplaceSubText("a#引号b#引号", "#引号", "\""), "a\"b\"");
    EXPECT_EQ(ReplaceSubText("no marks", "#引号", "\""), "no marks");
    EXPECT_EQ(ReplaceSubText("aaa", "aa", "b"), "ba");
    EXPECT_EQ(ReplaceSubText("\xB0\xB5\xD8\xCD\xBC\xA1", "地图", "x"), "\xB0\xB5\xD8\xCD\xBC\xA1");
}

TEST(TruncateToInteger, TruncatesTowardZero) {
    EXPECT_EQ(TruncateToInteger(231.5), 231);
    EXPECT_EQ(TruncateToInteger(-216.5), -216);
    EXPECT_EQ(TruncateToInteger(2.9), 2);
    EXPECT_EQ(TruncateToInteger(-2.9), -2);
    EXPECT_EQ(TruncateToInteger(1e12), INT_MAX);
    EXPECT_EQ(TruncateToInteger(0.0 / 0.0), 0);
}

TEST(CompareTexts, ComparesBytes) {
    EXPECT_EQ(CompareTexts("", ""), 0);
    EXPECT_LT(CompareTexts("a", "b"), 0);
    EXPECT_GT(CompareTexts("ab", "a"), 0);
    EXPECT_NE(CompareTexts("A", "a"), 0);
    EXPECT_EQ(CompareTexts("A", "a", false), 0);
}

TEST(ToText, EndsAtTheFirstZeroByte) {
    EXPECT_EQ(ToText(ByteSet{'a', 'b', 0, 'c'}), "ab");
    EXPECT_EQ(ToText(ByteSet{'a', 'b'}), "ab");
    EXPECT_EQ(ToText(ByteSet{}), "");
}
