// "VBScript.RegExp": the ECMAScript reading of patterns, matches and groups, replacements, and
// what raises.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/com_object.h"

namespace {

// The defaulted comparison lets EXPECT_EQ compare whole vectors of matches, position and text
// together.
struct Found {
    int firstIndex;
    std::u16string value;
    bool operator==(const Found&) const = default;
};

// The rows fill this by position: {true} ignores case, {false, true} is multiline, and {} still
// searches globally because global starts as true.
struct Options {
    bool ignoreCase = false;
    bool multiline = false;
    bool global = true;
};

// Sets all four properties, so no test depends on the server's defaults. A malformed pattern is
// not reported here; it shows when a method is called.
ComObject MakeRegExp(const char16_t* pattern, Options options) {
    ComObject regexp;
    EXPECT_TRUE(regexp.Create("VBScript.RegExp"));
    regexp.WriteProperty("Pattern", Variant::String(pattern));
    regexp.WriteProperty("IgnoreCase", Variant::Bool(options.ignoreCase));
    regexp.WriteProperty("Multiline", Variant::Bool(options.multiline));
    regexp.WriteProperty("Global", Variant::Bool(options.global));
    return regexp;
}

// Reads the UTF-16 units directly, so that comparisons do not pass through the program's code
// page.
std::u16string Wide(const Variant& value) {
    std::u16string units;
    value.ToWide(units);
    return units;
}

std::vector<Found> Execute(const char16_t* pattern, const char16_t* subject, Options options) {
    ComObject matches = MakeRegExp(pattern, options).CallObjectMethod("Execute", {Variant::String(subject)});
    // A search without matches still returns an object, one whose Count is 0. An empty object
    // would mean that the call failed.
    EXPECT_FALSE(matches.IsEmpty());
    std::vector<Found> found;
    int count = static_cast<int>(matches.ReadNumberProperty("Count"));
    for (int i = 0; i < count; ++i) {
        ComObject match = matches.ReadObjectProperty("Item", {Variant::Int(i)});
        // Length counts UTF-16 units, the same measure as the size of the value's string.
        EXPECT_EQ(match.ReadNumberProperty("Length"), static_cast<double>(Wide(match.ReadVariantProperty("Value")).size()));
        found.push_back({static_cast<int>(match.ReadNumberProperty("FirstIndex")), Wide(match.ReadVariantProperty("Value"))});
    }
    return found;
}

struct MatchCase {
    const char* what;
    const char16_t* pattern;
    const char16_t* subject;
    Options options;
    std::vector<Found> found;
};

// Two rows worked out: in the offsets row the two Chinese characters take one unit each and the
// emoji takes two, so b is at 4. In the row for x*, the search on "aXb" finds nothing at 0, X at
// 1, and empty matches at 2 and at the end, 3.
const MatchCase kMatches[] = {
    {"dot stops at a line feed", u"a.c", u"a\nc a\rc", {}, {{4, u"a\rc"}}},
    {"[\\S\\s] takes a line feed", u"a[\\S\\s]c", u"a\nc", {}, {{0, u"a\nc"}}},
    {"lazy repetition", u"<.*?>", u"<a><b>", {}, {{0, u"<a>"}, {3, u"<b>"}}},
    {"greedy repetition", u"<.*>", u"<a><b>", {}, {{0, u"<a><b>"}}},
    {"back reference", u"(\\w)\\1", u"abccd", {}, {{2, u"cc"}}},
    {"reference to a group that took no part", u"(a)?b\\1", u"b", {}, {{0, u"b"}}},
    {"\\u escape", u"\\u5730", u"天地", {}, {{1, u"地"}}},
    {"class and case ignored", u"[A-C]+", u"xaBcD", {true}, {{1, u"aBc"}}},
    {"case kept", u"[A-C]+", u"xaBcD", {}, {{2, u"B"}}},
    {"^ at line starts when multiline", u"^b", u"b\nb", {false, true}, {{0, u"b"}, {2, u"b"}}},
    {"^ at the start only otherwise", u"^b", u"b\nb", {}, {{0, u"b"}}},
    {"$ before a line feed when multiline", u"a$", u"a\na", {false, true}, {{0, u"a"}, {2, u"a"}}},
    {"$ at the very end only otherwise", u"a$", u"a\na\n", {}, {}},
    {"empty matches advance by one", u"x*", u"aXb", {true}, {{0, u""}, {1, u"X"}, {2, u""}, {3, u""}}},
    {"first match only when not global", u"\\d", u"a1b2", {false, false, false}, {{1, u"1"}}},
    {"offsets count UTF-16 units", u"b", u"地图\U0001F600b", {}, {{4, u"b"}}},
    {"no match", u"z", u"abc", {}, {}},
};

} // namespace

TEST(RegExpServer, MatchesAsECMAScriptDoes) {
    for (const MatchCase& c : kMatches) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Execute(c.pattern, c.subject, c.options), c.found);
    }
}

TEST(RegExpServer, GroupsThatTookNoPartAreEmpty) {
    // The subject b matches through the second alternative, so group (a) takes no part. It still
    // counts and keeps its index: item 0 is an empty variant and item 1 is "b".
    ComObject matches = MakeRegExp(u"(a)|(b)", {}).CallObjectMethod("Execute", {Variant::String(u"b")});
    ComObject groups = matches.ReadObjectProperty("Item", {Variant::Int(0)}).ReadObjectProperty("SubMatches");
    EXPECT_EQ(groups.ReadNumberProperty("Count"), 2);
    EXPECT_TRUE(groups.ReadVariantProperty("Item", {Variant::Int(0)}).IsEmpty());
    EXPECT_EQ(groups.ReadTextProperty("Item", {Variant::Int(1)}), "b");
}

struct ReplaceCase {
    const char16_t* pattern;
    const char16_t* replacement;
    const char16_t* subject;
    bool global;
    const char* replaced;
};

// With a single group, $10 is read as $1 followed by a plain 0, giving "ab0c", while $2, $0 and a
// lone $ stay as written. In the second row the match b has a before it and c after it, so the
// three tokens give "bac".
TEST(RegExpServer, ReplacesWithDollarTokens) {
    const ReplaceCase cases[] = {
        {u"(\\w+) (\\w+)", u"$2-$1", u"ab cd", true, "cd-ab"},
        {u"b", u"[$&$`$']", u"abc", true, "a[bac]c"},
        {u"b", u"$$1", u"abc", true, "a$1c"},
        {u"(b)", u"$10", u"abc", true, "ab0c"},
        {u"(b)", u"$2$0$", u"abc", true, "a$2$0$c"},
        {u"(a)|(b)", u"[$2]", u"a", true, "[]"},
        {u"x*", u"-", u"abc", true, "-a-b-c-"},
        {u"\\d", u"#", u"1a2", false, "#a2"},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.replaced);
        ComObject regexp = MakeRegExp(c.pattern, {false, false, c.global});
        EXPECT_EQ(regexp.CallTextMethod("Replace", {Variant::String(c.subject), Variant::String(c.replacement)}),
                  c.replaced);
    }
}

TEST(RegExpServer, BadPatternsAndIndexesRaise) {
    // The group is never closed, so each method that uses the pattern raises an exception.
    ComObject bad = MakeRegExp(u"(a", {});
    for (const char* method : {"Execute", "Test"}) {
        EXPECT_TRUE(bad.CallObjectMethod(method, {Variant::String(u"a")}).IsEmpty());
        EXPECT_EQ(ComObject::LastErrorText(), "发现异常");
    }
    // Replace gives an empty text here and not the unchanged subject.
    EXPECT_EQ(bad.CallTextMethod("Replace", {Variant::String(u"a"), Variant::String(u"b")}), "");
    EXPECT_EQ(ComObject::LastErrorText(), "发现异常");

    ComObject matches = MakeRegExp(u"a", {}).CallObjectMethod("Execute", {Variant::String(u"a")});
    // There is one match, so 0 is the only valid index; the values on either side of it raise.
    for (double index : {-1.0, 1.0}) {
        EXPECT_TRUE(matches.ReadObjectProperty("Item", {Variant::Double(index)}).IsEmpty());
        EXPECT_EQ(ComObject::LastErrorText(), "发现异常");
    }
    // 1e12 does not fit a 32-bit integer, so the index fails in conversion with the overflow text
    // and not as an index out of range.
    matches.ReadObjectProperty("Item", {Variant::Double(1e12)});
    EXPECT_EQ(ComObject::LastErrorText(), "溢出");
    matches.ReadObjectProperty("Item", {Variant::String(u"first")});
    EXPECT_EQ(ComObject::LastErrorText(), "类型不匹配");
}

TEST(RegExpServer, TestTellsWhetherAnythingMatches) {
    ComObject regexp = MakeRegExp(u"^\\d+$", {});
    // Compared with 0 and not with 1, because a true automation Boolean becomes -1 as a number.
    EXPECT_TRUE(regexp.CallNumberMethod("Test", {Variant::String(u"123")}) != 0);
    EXPECT_TRUE(regexp.CallNumberMethod("Test", {Variant::String(u"12a")}) == 0);
    // Finding no match is a successful call, so no error text is left.
    EXPECT_EQ(ComObject::LastErrorText(), "");
}
