// Code-page conversions: texts between the program's code page, UTF-16 and the other code pages,
// and bytes between named encodings.

#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "platform/core/codepage.h"

namespace {

// Copies by iterators, so a zero byte inside the string is kept and does not end it.
ByteSet Bytes(const std::string& bytes) {
    return ByteSet(bytes.begin(), bytes.end());
}

// Input and expected are std::string and not char pointers, so they can carry zero bytes when
// built with a length.
struct ConvertCase {
    const char* name;
    std::string input;
    const char* from;
    const char* to;
    std::string expected;
};

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

} // namespace

TEST(ConvertEncoding, ValidInputConverts) {
    // Literals are split where a letter such as a or b follows a hex escape; otherwise the letter
    // would be read as another hex digit. The euro sign is A2 E3 in GB18030, unlike its single
    // byte 80 in code page 936.
    const ConvertCase cases[] = {
        {"Chinese and ASCII",
         "\xE4\xB8\xAD\xE6\x96\x87"
         "abc",
         "UTF-8", "GB18030",
         "\xD6\xD0\xCE\xC4"
         "abc"},
        {"ASCII only", "{\"status\":\"1\"}", "UTF-8", "GB18030", "{\"status\":\"1\"}"},
        {"euro sign", "\xE2\x82\xAC", "UTF-8", "GB18030", "\xA2\xE3"},
        {"outside GBK, four bytes in GB18030", "\xF0\x9F\x98\x80", "UTF-8", "GB18030",
         "\x94\x39\xFC\x36"},
        {"a zero byte stays", std::string("a\0b", 3), "UTF-8", "GB18030", std::string("a\0b", 3)},
        {"names in any letter case", "\xE4\xB8\xAD", "utf-8", "gb18030", "\xD6\xD0"},
        {"back to UTF-8", "\xD6\xD0\xCE\xC4", "GB18030", "UTF-8", "\xE4\xB8\xAD\xE6\x96\x87"},
        {"longer than one conversion buffer", Repeat("\xE4\xB8\xAD", 5000), "UTF-8", "GB18030",
         Repeat("\xD6\xD0", 5000)},
    };
    for (const ConvertCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConvertEncoding(Bytes(c.input), c.from, c.to), Bytes(c.expected));
    }
}

// Input that is not valid throughout, and names iconv does not know, give the empty result:
// nothing is skipped or replaced.
TEST(ConvertEncoding, InvalidInputOrUnknownNamesGiveEmpty) {
    // The result is all or nothing: in the row with the long run, 9000 valid bytes come before the
    // bad one, and what was already converted must be discarded. Input that ends inside a
    // character counts as invalid too.
    const ConvertCase cases[] = {
        {"empty input", "", "UTF-8", "GB18030", ""},
        {"a byte UTF-8 never uses", "\xFF", "UTF-8", "GB18030", ""},
        {"a bad byte between valid text",
         "ab\xFF"
         "cd",
         "UTF-8", "GB18030", ""},
        {"a bad byte after a long valid run", Repeat("\xE4\xB8\xAD", 3000) + "\xFF", "UTF-8",
         "GB18030", ""},
        {"overlong encoding", "\xC0\xAF", "UTF-8", "GB18030", ""},
        {"lone continuation byte",
         "a\x80"
         "b",
         "UTF-8", "GB18030", ""},
        {"encoded surrogate", "\xED\xA0\x80", "UTF-8", "GB18030", ""},
        {"cut inside a character", "ab\xE4\xB8", "UTF-8", "GB18030", ""},
        {"cut after the lead byte", "\xE4", "UTF-8", "GB18030", ""},
        {"cut inside a four-byte character", "\xF0\x9F\x98", "UTF-8", "GB18030", ""},
        {"unknown source name", "abc", "NO-SUCH-ENCODING", "GB18030", ""},
        {"unknown target name", "abc", "UTF-8", "NO-SUCH-ENCODING", ""},
    };
    for (const ConvertCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConvertEncoding(Bytes(c.input), c.from, c.to), Bytes(c.expected));
    }
}

TEST(AnsiConversion, RoundTripsTheProgramsTexts) {
    for (const char* text :
         {"", "Loxtra", "请在右侧地图中选择需要查询的位置", "张喆 010-1234", "信息："}) {
        std::u16string wide = AnsiToWide(text);
        EXPECT_EQ(WideToAnsi(wide), text) << text;
    }
    // The round trips above would also pass if both directions made the same mistake; this fixed
    // pair ties the conversion to real characters.
    EXPECT_EQ(AnsiToWide("地图"), u"地图");
}

// An answer converted into GB18030 may hold characters outside code page 936 as four-byte
// sequences; they survive the trip through UTF-16.
TEST(AnsiConversion, KeepsCharactersOutside936) {
    // U+20000 is a surrogate pair in UTF-16 and four bytes in GB18030. It stands first, so the
    // first four bytes of the text must be exactly its sequence.
    std::u16string rare = u"\U00020000\u00B7\u20AC";
    Text text = WideToAnsi(rare);
    EXPECT_EQ(text.substr(0, 4), "\x95\x32\x82\x36");
    EXPECT_EQ(AnsiToWide(text), rare);
}

// One broken unit gives one replacement and its neighbours stay: the byte FF must not swallow the
// b after it. In the other direction a surrogate without its partner becomes a question mark.
TEST(AnsiConversion, BrokenInputBecomesReplacementCharacters) {
    EXPECT_EQ(AnsiToWide("a\xFF"
                         "b"),
              u"a\uFFFDb");
    EXPECT_EQ(WideToAnsi(u"a\xD800"
                         "b"),
              "a?b");
}

TEST(WideToCodePage, UsesEachCodePagesOwnBytes) {
    struct {
        int codePage;
        std::u16string text;
        // nullopt marks a code page that is not known, which keeps it apart from a conversion
        // whose result is an empty string.
        std::optional<std::string> expected;
    } cases[] = {
        {936, u"地图", "\xB5\xD8\xCD\xBC"},
        {0, u"地图", "\xB5\xD8\xCD\xBC"}, // 0: the system ANSI code page
        {936, u"a\U0001F600b", "a?b"},    // lacking in 936: its default character
        {65001, u"地图", "\xE5\x9C\xB0\xE5\x9B\xBE"},
        {54936, u"\U0001F600", "\x94\x39\xFC\x36"},
        {12345, u"abc", std::nullopt}, // a code page that is not known
    };
    // The emoji is two UTF-16 units, yet code page 936 gives a single question mark for it: the
    // pair is replaced as one character. 54936 is GB18030, which has four bytes for the same
    // character.
    for (const auto& c : cases)
        EXPECT_EQ(WideToCodePage(c.text, c.codePage), c.expected) << c.codePage;
}
