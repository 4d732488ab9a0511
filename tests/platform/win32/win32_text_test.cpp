// The text calls: lengths of wide strings and their conversion into a code page.

#include <gtest/gtest.h>
#include <string>

#include "platform/win32/win32_text.h"

namespace {

TEST(lstrlenW, CountsUnitsBeforeTheFirstZero) {
    EXPECT_EQ(lstrlenW(nullptr), 0);
    EXPECT_EQ(lstrlenW(u""), 0);
    // The count stops at the embedded zero, so c is not reached.
    EXPECT_EQ(lstrlenW(u"ab\0c"), 2);
    // The length is in UTF-16 units, not characters: one for each of 地 and 图, and a surrogate pair
    // for the emoji, 4 in all.
    EXPECT_EQ(lstrlenW(u"地图🙂"), 4);
}

TEST(WideCharToMultiByte, ConvertsIntoTheCodePage) {
    struct Case {
        unsigned codePage;
        std::u16string units;
        std::string bytes; // with the terminating zero byte; empty: the converter refuses
    } cases[] = {
        {936, u"地图", std::string("\xB5\xD8\xCD\xBC", 5)},
        {0, u"地图", std::string("\xB5\xD8\xCD\xBC", 5)},
        {54936, u"\U00020000", std::string("\x95\x32\x82\x36", 5)},
        {65001, u"地图", std::string("\xE5\x9C\xB0\xE5\x9B\xBE", 7)},
        {936, u"a\U00020000b", std::string("a?b", 4)},
        {936, u"\xD800x", std::string("?x", 3)}, // a lone surrogate
        {936, u"", std::string(1, '\0')},
        {12345, u"abc", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePage);
        // With no buffer the call only reports the size, and the length -1 makes it count the
        // terminator: 地图 needs 2 * 2 + 1 = 5 bytes in 936 and 2 * 3 + 1 = 7 in UTF-8, which is
        // 65001.
        int needed =
            WideCharToMultiByte(c.codePage, 0, c.units.c_str(), -1, nullptr, 0, nullptr, nullptr);
        EXPECT_EQ(needed, static_cast<int>(c.bytes.size()));
        // The unknown code page 12345 answers 0, which leaves nothing to convert.
        if (needed == 0)
            continue;
        std::string out(static_cast<std::size_t>(needed), 'x');
        EXPECT_EQ(WideCharToMultiByte(c.codePage, 0, c.units.c_str(), -1, out.data(), needed,
                                      nullptr, nullptr),
                  needed);
        EXPECT_EQ(out, c.bytes);
        // The empty string needs one byte; one less would be 0, which asks for the size instead of
        // trying a short buffer.
        if (needed > 1) {
            EXPECT_EQ(WideCharToMultiByte(c.codePage, 0, c.units.c_str(), -1, out.data(),
                                          needed - 1, nullptr, nullptr),
                      0)
                << "too small a buffer";
        }
    }
    // Given a count of 2, the call writes ab and no terminator, so the zeroed array supplies the
    // end for the string comparison below.
    char out[8] = {};
    EXPECT_EQ(WideCharToMultiByte(936, 0, u"abc", 2, out, 8, nullptr, nullptr), 2)
        << "a count, no terminator";
    EXPECT_EQ(std::string(out), "ab");
    EXPECT_EQ(WideCharToMultiByte(936, 0, nullptr, -1, nullptr, 0, nullptr, nullptr), 0);
}

} // namespace
