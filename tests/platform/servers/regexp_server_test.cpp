// "VBScript.RegExp": the classic ECMAScript 3 language of its patterns (escapes, classes, back
// references, case folding, line ends), matches and groups, replacements, and what raises.

#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/servers/server_registrations.h"

namespace {

using namespace std::literals;

// No application object here: the servers are registered for the whole run.
const std::vector<ServerRegistration> kServers = RegisterAutomationServers();

const auto kUnset = std::nullopt; // a group that took no part: its item is the empty value

// One expected or actual match. The index is zero-based and counts UTF-16 units. The groups
// default to none, so table rows for patterns without groups can leave them out, and the defaulted
// comparison covers all three fields.
struct Found {
    int firstIndex;
    std::u16string value;
    std::vector<std::optional<std::u16string>> groups = {};
    bool operator==(const Found&) const = default;
};

// Units outside printable ASCII show as \uXXXX, so that a failure reads as the table does.
std::string Printable(std::u16string_view units) {
    std::string out;
    for (char16_t unit : units) {
        // The longest output is a backslash, "u" and four hex digits, since a unit is at most
        // FFFF. With the closing zero that is 7 bytes of the 8.
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, unit >= 0x20 && unit < 0x7F ? "%c" : "\\u%04x", unit);
        out += buffer;
    }
    return out;
}

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// Found. Without it a failed comparison would not show the matches in readable form.
void PrintTo(const Found& found, std::ostream* os) {
    *os << "{" << found.firstIndex << ", \"" << Printable(found.value) << "\"";
    // An unset group prints without quotes, which sets it apart from a group that matched the
    // empty text.
    for (const auto& group : found.groups)
        *os << (group ? ", \"" + Printable(*group) + "\"" : std::string(", unset"));
    *os << "}";
}

// Global is on by default here, so a row lists every match unless it says otherwise. The constants
// and table rows fill the fields by position, so their order matters.
struct Options {
    bool ignoreCase = false;
    bool multiline = false;
    bool global = true;
};
constexpr Options kIgnoreCase{true};
constexpr Options kMultiline{false, true};

// Only the creation is checked here. A malformed pattern is not noticed at this point; the tests
// look for its error at the first call that uses it.
ComObject MakeRegExp(const char16_t* pattern, Options options) {
    ComObject regexp;
    EXPECT_TRUE(regexp.Create("VBScript.RegExp"));
    regexp.WriteProperty("Pattern", Variant::String(pattern));
    regexp.WriteProperty("IgnoreCase", Variant::Bool(options.ignoreCase));
    regexp.WriteProperty("Multiline", Variant::Bool(options.multiline));
    regexp.WriteProperty("Global", Variant::Bool(options.global));
    return regexp;
}

std::u16string Wide(const Variant& value) {
    std::u16string units;
    value.ToWide(units);
    return units;
}

// Runs a pattern the way a script would and flattens the result into plain values: the match
// collection gives the items, and each item its index, value, length and groups.
std::vector<Found> Execute(const char16_t* pattern, std::u16string_view subject, Options options) {
    // The expression object is a temporary that is gone after this statement, so the collection
    // has to stay usable without it.
    ComObject matches =
        MakeRegExp(pattern, options)
            .CallObjectMethod("Execute", {Variant::String(std::u16string(subject))});
    EXPECT_FALSE(matches.IsEmpty());
    std::vector<Found> found;
    int count = static_cast<int>(matches.ReadNumberProperty("Count"));
    for (int i = 0; i < count; ++i) {
        ComObject match = matches.ReadObjectProperty("Item", {Variant::Int(i)});
        Found f{static_cast<int>(match.ReadNumberProperty("FirstIndex")),
                Wide(match.ReadVariantProperty("Value"))};
        // Length must agree with the value in UTF-16 units, not in characters or bytes.
        EXPECT_EQ(match.ReadNumberProperty("Length"), static_cast<double>(f.value.size()));
        ComObject groups = match.ReadObjectProperty("SubMatches");
        for (int g = 0; g < groups.ReadNumberProperty("Count"); ++g) {
            Variant item = groups.ReadVariantProperty("Item", {Variant::Int(g)});
            // The empty variant and an empty string are different results: the first means the
            // group took no part, the second that it matched nothing.
            f.groups.push_back(item.IsEmpty() ? std::nullopt : std::optional(Wide(item)));
        }
        found.push_back(std::move(f));
    }
    return found;
}

// The pattern ends at its first zero unit, so a zero is written as an escape in it. The subject is
// a view with its own length, and a row whose subject contains a zero unit needs the "sv" suffix
// to keep what follows.
struct MatchCase {
    const char* what;
    const char16_t* pattern;
    std::u16string_view subject;
    Options options;
    std::vector<Found> found;
};

// Some rows need working out. In "\400" the value would pass octal 377, so it reads as "\40", a
// space, and then "0". In "(a)\12" there is only one group, so it is a reference to group 1
// followed by "2". For "x*" on "aXb" the search finds the empty text at 0, "X" at 1, and the empty
// text at 2 and 3. In the Latin-1 class, F7 matches because it lies in the range, while D7 does
// not, as the two signs are no case pair.
const MatchCase kMatches[] = {
    {"dot stops at a line feed only",
     u"a.c",
     u"a\nc a\rc a\u2028c",
     {},
     {{4, u"a\rc"}, {8, u"a\u2028c"}}},
    {"[\\S\\s] takes a line feed", u"a[\\S\\s]c", u"a\nc", {}, {{0, u"a\nc"}}},
    {"lazy repetition", u"<.*?>", u"<a><b>", {}, {{0, u"<a>"}, {3, u"<b>"}}},
    {"lazy counted repetition", u"a{2,}?", u"aaaa", {}, {{0, u"aa"}, {2, u"aa"}}},
    {"greedy repetition", u"<.*>", u"<a><b>", {}, {{0, u"<a><b>"}}},
    {"lookahead", u"a(?=b)", u"ac ab", {}, {{3, u"a"}}},
    {"negative lookahead", u"a(?!b)", u"ab ac", {}, {{3, u"a"}}},
    {"a group inside a lookahead",
     u"(?=(a+))a",
     u"aa",
     {},
     {{0, u"a", {u"aa"}}, {1, u"a", {u"a"}}}},
    {"an optional lookahead is skipped", u"(?=(a))*b", u"ab", {}, {{1, u"b", {kUnset}}}},
    {"non-capturing group", u"(?:ab)+(c)", u"ababc", {}, {{0, u"ababc", {u"c"}}}},
    {"word boundaries", u"\\bab\\B", u"ab abc", {}, {{3, u"ab"}}},
    {"\\d \\D \\w \\W", u"\\d\\D\\w\\W", u"1a_ ", {}, {{0, u"1a_ "}}},
    {"\\s is [ \\f\\n\\r\\t\\v]", u"\\s+", u"\u00a0 \f\n\r\t\v\u2028", {}, {{1, u" \f\n\r\t\v"}}},
    {"\\S takes other spaces", u"\\S", u"\u00a0", {}, {{0, u"\u00a0"}}},
    {"\\x, \\u and \\c escapes",
     u"\\x41\\u00e9\\cJ\\cj",
     u"A\u00e9\n\n",
     {},
     {{0, u"A\u00e9\n\n"}}},
    {"\\x and \\u without their digits", u"\\x4g\\u12", u"x4gu12", {}, {{0, u"x4gu12"}}},
    {"\\c without a letter is c", u"\\c1", u"\\c1", {}, {{1, u"c1"}}},
    {"octal escapes",
     u"\\0\\11\\101\\400\\0011",
     u"\0\tA 0\x01"
     u"1"sv,
     {},
     {{0, u"\0\tA 0\x01"
          u"1"s}}},
    {"octal escapes in a class", u"[\\1-\\3]+", u"\x01\x02\x03", {}, {{0, u"\x01\x02\x03"}}},
    {"\\8 and \\9 are digits", u"\\8\\9", u"89", {}, {{0, u"89"}}},
    {"letters without a meaning",
     u"\\y\\A\\z\\e\\a\\h\\Q\\K[\\B]",
     u"yAzeahQKB",
     {},
     {{0, u"yAzeahQKB"}}},
    {"\\v is the vertical tab alone", u"\\v", u"\f\v\n\u2028", {}, {{1, u"\v"}}},
    {"[\\b] is a backspace", u"[\\b]", u"b\b", {}, {{1, u"\b"}}},
    {"[] matches nothing", u"a[]", u"a", {}, {}},
    {"[]? matches the empty text", u"[]?", u"ab", {}, {{0, u""}, {1, u""}, {2, u""}}},
    {"[^] matches any unit", u"[^]", u"\n", {}, {{0, u"\n"}}},
    {"[ and : are plain in a class", u"[[:a]+", u"[:a:]", {}, {{0, u"[:a:"}}},
    {". and = are plain in a class", u"[[.=]]", u"[=]", {}, {{1, u"=]"}}},
    {"a class escape ends no range", u"[\\w-.]+", u"a-b.c", {}, {{0, u"a-b.c"}}},
    {"} ] and a { that makes no quantifier", u"}]{a{,2}", u"}]{a{,2}", {}, {{0, u"}]{a{,2}"}}},
    {"back reference", u"(\\w)\\1", u"abccd", {}, {{2, u"cc", {u"c"}}}},
    {"reference to a group that took no part", u"(a)?b\\1", u"b", {}, {{0, u"b", {kUnset}}}},
    {"quantified reference to an unset group", u"(a)|b\\1+", u"b", {}, {{0, u"b", {kUnset}}}},
    {"reference inside its own group", u"(\\1{2})", u"x", {}, {{0, u"", {u""}}, {1, u"", {u""}}}},
    {"reference inside its own repeated group", u"(a\\1)+", u"aaaa", {}, {{0, u"aaaa", {u"a"}}}},
    {"\\N with fewer groups before it is octal", u"(a)\\2", u"a\x02", {}, {{0, u"a\x02", {u"a"}}}},
    {"a reference to a later group is octal",
     u"\\1(a)",
     u"\x01"
     u"a",
     {},
     {{0,
       u"\x01"
       u"a",
       {u"a"}}}},
    {"the digits that name a group refer to it", u"(a)\\12", u"aa2", {}, {{0, u"aa2", {u"a"}}}},
    {"two-digit reference",
     u"()()()()()()()()()(a)\\10",
     u"aa",
     {},
     {{0, u"aa", {u"", u"", u"", u"", u"", u"", u"", u"", u"", u"a"}}}},
    {"\\u escape", u"\\u5730", u"天地", {}, {{1, u"地"}}},
    {"class and case ignored", u"[A-C]+", u"xaBcD", kIgnoreCase, {{1, u"aBc"}}},
    {"case kept", u"[A-C]+", u"xaBcD", {}, {{2, u"B"}}},
    {"case kept beyond ASCII", u"\u00e9", u"\u00c9", {}, {}},
    {"\u00e9 and \u00c9", u"\u00e9+", u"\u00c9\u00e9E", kIgnoreCase, {{0, u"\u00c9\u00e9"}}},
    {"a Latin-1 class",
     u"[\u00e0-\u00fe]+",
     u"\u00d7\u00c0\u00de\u00f7",
     kIgnoreCase,
     {{1, u"\u00c0\u00de\u00f7"}}},
    {"a negated class", u"[^\u00e9]", u"\u00c9x", kIgnoreCase, {{1, u"x"}}},
    {"a back reference",
     u"(\u00e9)\\1",
     u"\u00e9\u00c9",
     kIgnoreCase,
     {{0, u"\u00e9\u00c9", {u"\u00e9"}}}},
    {"Greek sigmas", u"\u03c3+", u"\u03a3\u03c3\u03c2", kIgnoreCase, {{0, u"\u03a3\u03c3\u03c2"}}},
    {"a Cyrillic range",
     u"[\u0430-\u044f]+",
     u"\u0416\u042f\u0451\u0436",
     kIgnoreCase,
     {{0, u"\u0416\u042f"}, {3, u"\u0436"}}},
    {"micro sign and mu",
     u"\u00b5",
     u"\u039c\u03bc",
     kIgnoreCase,
     {{0, u"\u039c"}, {1, u"\u03bc"}}},
    {"nothing folds onto ASCII",
     u"s|k",
     u"\u017fSs\u212ak",
     kIgnoreCase,
     {{1, u"S"}, {2, u"s"}, {4, u"k"}}},
    {"\u00df has no single upper case", u"\u00df", u"\u1e9e\u00df", kIgnoreCase, {{1, u"\u00df"}}},
    {"\\w stays ASCII", u"\\w+", u"Kk\u212a\u017f", kIgnoreCase, {{0, u"Kk"}}},
    {"^ at line starts when multiline", u"^b", u"b\nb", kMultiline, {{0, u"b"}, {2, u"b"}}},
    {"^ and $ at every line end",
     u"^a$",
     u"a\na\ra\u2028a\u2029a",
     kMultiline,
     {{0, u"a"}, {2, u"a"}, {4, u"a"}, {6, u"a"}, {8, u"a"}}},
    {"^ after CR, after LF and after a final LF",
     u"^",
     u"\r\n",
     kMultiline,
     {{0, u""}, {1, u""}, {2, u""}}},
    {"^ at the start only otherwise", u"^b", u"b\nb", {}, {{0, u"b"}}},
    {"$ before a line feed when multiline", u"a$", u"a\na", kMultiline, {{0, u"a"}, {2, u"a"}}},
    {"$ at the very end only otherwise", u"a$", u"a\na\n", {}, {}},
    {"empty matches advance by one",
     u"x*",
     u"aXb",
     kIgnoreCase,
     {{0, u""}, {1, u"X"}, {2, u""}, {3, u""}}},
    {"first match only when not global", u"\\d", u"a1b2", {false, false, false}, {{1, u"1"}}},
    {"offsets count UTF-16 units", u"b", u"地图\U0001F600b", {}, {{4, u"b"}}},
    {"no match", u"z", u"abc", {}, {}},
};

} // namespace

// Whole lists are compared, so a surplus match, a missing one or a wrong group each fail the row.
TEST(RegExpServer, MatchesAsECMAScriptDoes) {
    for (const MatchCase& c : kMatches) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Execute(c.pattern, c.subject, c.options), c.found);
    }
}

// Reads the items directly, without the flattening done by Execute. Both groups are counted
// although only the second took part, so group numbers do not shift.
TEST(RegExpServer, GroupsThatTookNoPartAreEmpty) {
    ComObject matches =
        MakeRegExp(u"(a)|(b)", {}).CallObjectMethod("Execute", {Variant::String(u"b")});
    ComObject groups =
        matches.ReadObjectProperty("Item", {Variant::Int(0)}).ReadObjectProperty("SubMatches");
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

// A token counts only if its group exists. With one group, "$10" is group 1 followed by "0", while
// "$2", "$0" and a lone "$" stay as written. An existing group that took no part inserts nothing.
// In the second row the match, the text before it and the text after it give "b", "a" and "c". For
// "x*" the empty matches at 0, 1, 2 and 3 put a dash at each gap and at both ends.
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
    // The replaced text names the row in a failure, as the rows have no description of their own.
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.replaced);
        ComObject regexp = MakeRegExp(c.pattern, {false, false, c.global});
        EXPECT_EQ(regexp.CallTextMethod(
                      "Replace", {Variant::String(c.subject), Variant::String(c.replacement)}),
                  c.replaced);
    }
}

TEST(RegExpServer, BadPatternsAndIndexesRaise) {
    // The group is never closed. Setting such a pattern is let through, and each method that has
    // to use it raises.
    ComObject bad = MakeRegExp(u"(a", {});
    for (const char* method : {"Execute", "Test"}) {
        EXPECT_TRUE(bad.CallObjectMethod(method, {Variant::String(u"a")}).IsEmpty());
        EXPECT_EQ(ComObject::LastErrorText(), "发现异常");
    }
    EXPECT_EQ(bad.CallTextMethod("Replace", {Variant::String(u"a"), Variant::String(u"b")}), "");
    EXPECT_EQ(ComObject::LastErrorText(), "发现异常");

    ComObject matches = MakeRegExp(u"a", {}).CallObjectMethod("Execute", {Variant::String(u"a")});
    // The collection holds one match, so 0 is the only valid index and these two lie just outside
    // it on either side.
    for (double index : {-1.0, 1.0}) {
        EXPECT_TRUE(matches.ReadObjectProperty("Item", {Variant::Double(index)}).IsEmpty());
        EXPECT_EQ(ComObject::LastErrorText(), "发现异常");
    }
    // The index is converted to an integer before its range is checked. 1e12 does not fit and
    // reports an overflow, and a text that is no number reports a type mismatch, so neither gives
    // the out-of-range error above.
    matches.ReadObjectProperty("Item", {Variant::Double(1e12)});
    EXPECT_EQ(ComObject::LastErrorText(), "溢出");
    matches.ReadObjectProperty("Item", {Variant::String(u"first")});
    EXPECT_EQ(ComObject::LastErrorText(), "类型不匹配");
}

TEST(RegExpServer, ASearchThatGivesUpRaisesAsABadPatternDoes) {
    // The run of 40 letters can be split into ones and twos in 165580141 ways, and a backtracking
    // search tries them from the first position before moving on. The pattern does match the lone
    // "c" at the end, since the group may repeat zero times. Giving up therefore has to raise; an
    // empty result would wrongly say that there is no match.
    ComObject regexp = MakeRegExp(u"(a|aa)*c", {});
    const Variant subject = Variant::String(std::u16string(40, u'a') + u"bc");
    for (const char* method : {"Execute", "Test"}) {
        EXPECT_TRUE(regexp.CallObjectMethod(method, {subject}).IsEmpty());
        EXPECT_EQ(ComObject::LastErrorText(), "发现异常");
    }
    // Replace gives the empty text on this error, not the unchanged subject, so a caller has to
    // look at the error text to tell the cases apart.
    EXPECT_EQ(regexp.CallTextMethod("Replace", {subject, Variant::String(u"x")}), "");
    EXPECT_EQ(ComObject::LastErrorText(), "发现异常");
}

TEST(RegExpServer, TestTellsWhetherAnythingMatches) {
    ComObject regexp = MakeRegExp(u"^\\d+$", {});
    // True converts to the number -1, so the result is compared with zero and not with 1.
    EXPECT_TRUE(regexp.CallNumberMethod("Test", {Variant::String(u"123")}) != 0);
    EXPECT_TRUE(regexp.CallNumberMethod("Test", {Variant::String(u"12a")}) == 0);
    // A failed call could also read as 0. The empty error text shows that the second call ran
    // properly and that finding no match is not an error.
    EXPECT_EQ(ComObject::LastErrorText(), "");
}
