// RegexMatcher over "VBScript.RegExp": what Execute hands the object, matches, groups and their
// positions, failures (forms outside the object's language, an engine limit), the place pattern
// over an answer, and the thread's COM count.

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "automation/regex_matcher.h"
#include "platform/com/com_apartment.h"
#include "platform/core/codepage.h"
#include "tests/support/com/spy_server.h"

namespace {

// The place search's pattern: nine groups per place of the service's answer.
const Text kPlacePattern =
    R"pattern("name":"(.*?)","type":"(.*?)","typecode"([\S\s]*?)"address":"(.*?)","location"([\S\s]*?)"tel":"(.*?)","pname":"(.*?)","cityname":"(.*?)","adname":"(.*?)",)pattern";

// The fixture is read as raw bytes, taken as UTF-8 and turned into GB18030, so that it compares
// equal with the Chinese texts of the tests, in which a character such as 地 takes two bytes.
// Nothing here checks that the file opened; a missing one leaves the stream empty.
Text ReadFixture(const char* name) {
    std::ifstream file(std::string(LOXTRA_SOURCE_DIR) + "/tests/automation/fixtures/" + name,
                       std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return ToText(ConvertEncoding(ToByteSet(bytes.str()), "UTF-8", "GB18030"));
}

// A stand-in for "VBScript.RegExp" that keeps what is written to it; its Execute gives an object.
std::shared_ptr<SpyServer> MakeRegExpSpy() {
    std::vector<MemberInfo> members;
    for (const char16_t* name : {u"IgnoreCase", u"Multiline", u"Global", u"Pattern"})
        for (MemberInfo& member : SpyProperty(name))
            members.push_back(member);
    members.push_back(SpyMethod(u"Execute", {ParamInfo{}}));
    auto spy = std::make_shared<SpyServer>(members);
    // The handler lives inside the spy, so it captures a plain pointer; a shared one would make
    // the spy own itself and never be freed. A put stores its value under the member's name and a
    // get gives it back, so what the matcher wrote can be read from properties after the call.
    spy->handler = [spy = spy.get()](const SpyServer::Call& call, std::vector<Variant>& args,
                                     Variant& result) {
        if (call.kind == MemberKind::PropertyPut)
            spy->properties[call.member] = args[0];
        else if (call.kind == MemberKind::PropertyGet)
            result = spy->properties[call.member];
        else
            result = Variant::Object(std::make_shared<SpyServer>(std::vector<MemberInfo>{}));
        return DispStatus::Ok;
    };
    return spy;
}

// The call is held as a function so that a row can leave out trailing arguments and so test their
// defaults as well.
struct ExecuteCase {
    const char* what;
    std::function<bool(RegexMatcher&)> execute;
    bool ignoreCase, multiline, global;
    Text pattern;
};

// The last two rows differ in the sixth argument alone. With true, both #引号 marks in =#引号地图#引号;
// become quotes before the pattern is written; with false they stay. The first row shows that
// leaving the argument out counts as false.
const ExecuteCase kExecuteCases[] = {
    {"defaults", [](RegexMatcher& m) { return m.Execute("#引号a", "s"); }, true, true, true,
     "#引号a"},
    {"case sensitive", [](RegexMatcher& m) { return m.Execute("a", "s", true); }, false, true, true,
     "a"},
    {"single line, first match",
     [](RegexMatcher& m) { return m.Execute("a", "s", false, false, false); }, true, false, false,
     "a"},
    {"quote escapes asked",
     [](RegexMatcher& m) { return m.Execute("=#引号地图#引号;", "s", false, true, true, true); },
     true, true, true, "=\"地图\";"},
    {"quote escapes not asked",
     [](RegexMatcher& m) { return m.Execute("=#引号地图#引号;", "s", false, true, true, false); },
     true, true, true, "=#引号地图#引号;"},
};

} // namespace

TEST(RegexMatcher, ExecuteWritesTheOptionsThenThePattern) {
    for (const ExecuteCase& c : kExecuteCases) {
        SCOPED_TRACE(c.what);
        auto spy = MakeRegExpSpy();
        // Registered before the matcher is made and held for the whole round, so the matcher meets
        // the spy whenever it asks for the class.
        auto registration = RegisterSpy("VBScript.RegExp", spy);
        RegexMatcher matcher;
        EXPECT_TRUE(c.execute(matcher));
        std::vector<std::u16string> written;
        // Only writes are gathered, in call order, so reads and the Execute call do not disturb
        // the comparison, while a missing, repeated or misplaced write does.
        for (const SpyServer::Call& call : spy->calls)
            if (call.kind == MemberKind::PropertyPut)
                written.push_back(call.member);
        EXPECT_EQ(written, (std::vector<std::u16string>{u"IgnoreCase", u"Multiline", u"Global",
                                                        u"Pattern"}));
        // A flag counts as set only if a real Bool was written; a text "True" or a number would
        // not do.
        auto flag = [&](const char16_t* name) {
            return spy->properties[name].type() == Variant::Type::Bool &&
                   spy->properties[name].ToText() == "True";
        };
        EXPECT_EQ(flag(u"IgnoreCase"), c.ignoreCase);
        EXPECT_EQ(flag(u"Multiline"), c.multiline);
        EXPECT_EQ(flag(u"Global"), c.global);
        EXPECT_EQ(matcher.Pattern(), c.pattern);
    }
}

// Four states are told apart: never executed, a pattern that does not compile, a pattern that
// finds nothing, and no object at all. The accessors give 0 or the empty text in each of them, so
// only the answer of Execute separates the second from the third.
TEST(RegexMatcher, FailuresGivePlainValues) {
    RegexMatcher fresh;
    EXPECT_EQ(fresh.MatchCount(), 0);
    EXPECT_EQ(fresh.Pattern(), "");
    EXPECT_EQ(fresh.Replace("x"), "");
    EXPECT_EQ(fresh.MatchText(1), "");
    EXPECT_EQ(fresh.SubMatchCount(), 0);

    RegexMatcher bad;
    EXPECT_FALSE(bad.Execute("(a", "aaa"));
    EXPECT_EQ(bad.MatchCount(), 0);

    // True means that the pattern ran, not that it found something.
    RegexMatcher none;
    EXPECT_TRUE(none.Execute("z", "aaa"));
    EXPECT_EQ(none.MatchCount(), 0);
    EXPECT_EQ(none.SubMatchCount(), 0);

    // This holds to the end of the test, so the matchers that need a working object come before
    // it. Without an object there is nowhere to keep a pattern, and Pattern gives the empty text.
    auto broken = RegisterBrokenServer("VBScript.RegExp");
    RegexMatcher orphan;
    EXPECT_FALSE(orphan.Execute("a", "aaa"));
    EXPECT_EQ(orphan.MatchCount(), 0);
    EXPECT_EQ(orphan.Pattern(), "");
    EXPECT_EQ(orphan.Replace("b"), "");
}

// The first call alone would leave three matches without groups. Replace works on the latest
// subject as well: in "地图 地图" each match has its two groups swapped, and the space between them
// stays.
TEST(RegexMatcher, ASecondExecuteReplacesTheFirst) {
    RegexMatcher matcher;
    ASSERT_TRUE(matcher.Execute("a", "aaa"));
    ASSERT_TRUE(matcher.Execute("(地)(图)", "地图 地图"));
    EXPECT_EQ(matcher.MatchCount(), 2);
    EXPECT_EQ(matcher.Pattern(), "(地)(图)");
    EXPECT_EQ(matcher.SubMatchCount(), 2);
    EXPECT_EQ(matcher.Replace("$2$1"), "图地 图地");
}

struct TextCase {
    int match, group;
    Text text;
};

// Matches and groups count from 1. In "a-a" the pattern gives two matches with two groups each,
// and the second group takes part in neither. Group 2 therefore exists but is empty, and reads the
// same as group 3, which does not exist.
TEST(RegexMatcher, NumbersOutsideTheResultGiveTheEmptyText) {
    RegexMatcher matcher;
    ASSERT_TRUE(matcher.Execute("(a)(x)?", "a-a"));
    const TextCase cases[] = {
        {1, 1, "a"}, {2, 1, "a"}, {0, 1, ""}, {-1, 1, ""},
        {3, 1, ""},  {1, 0, ""},  {1, 3, ""}, {1, 2, ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.match << "," << c.group);
        EXPECT_EQ(matcher.SubMatchText(c.match, c.group), c.text);
    }
    EXPECT_EQ(matcher.MatchText(2), "a");
    EXPECT_EQ(matcher.MatchText(0), "");
    EXPECT_EQ(matcher.MatchText(3), "");
}

// The position goes out through an optional pointer, counted in bytes from 0, unlike the match and
// group numbers.
struct PositionCase {
    const char* what;
    Text subject, pattern;
    bool caseSensitive;
    int match, group; // group 0: the match itself
    Text text;
    int position;
};

// In "xab ab" the second match starts at byte 4, so its group "b" is found at 5 and not at 2,
// where the first "b" stands. In "地ab" the character before the match takes two bytes, so "ab" is
// at 2. An absent match gives position 0 in a filled subject but -2 in an empty one.
TEST(RegexMatcher, PositionsAreBytesFoundFromTheMatchIndex) {
    const PositionCase cases[] = {
        {"second of two", "abcab", "ab", false, 2, 0, "ab", 3},
        {"after a double-byte character", "地ab", "ab", false, 1, 0, "ab", 2},
        {"case kept", "xAAaa", "aa", true, 1, 0, "aa", 3},
        {"at the start", "abc", "a", false, 1, 0, "a", 0},
        {"group, searched from its match", "xab ab", "a(b)", false, 2, 1, "b", 5},
        {"empty text in a subject", "abc", "a", false, 5, 0, "", 0},
        {"empty subject", "", "x*", false, 1, 0, "", -2},
        {"nothing to find in", "", "x*", false, 2, 1, "", -2},
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.what);
        RegexMatcher matcher;
        ASSERT_TRUE(matcher.Execute(c.pattern, c.subject, c.caseSensitive));
        // No row expects 99, so a call that leaves the position unwritten fails the comparison.
        int position = 99;
        Text text = c.group == 0 ? matcher.MatchText(c.match, &position)
                                 : matcher.SubMatchText(c.match, c.group, &position);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(position, c.position);
    }
}

// The size check catches an accidental change to the long pattern before its groups are compared.
// Groups 3 and 5 take all that stands between two keys, so they keep the colon, the quotes and the
// comma, as in :"050100",. The quotes in 老舍\"茶馆\" do not end group 1, because the pattern goes on
// only at ","type":", and the backslashes stay since nothing unescapes the answer.
TEST(RegexMatcher, PlacePatternReadsEveryPlaceOfAnAnswer) {
    ASSERT_EQ(kPlacePattern.size(), 154u);
    RegexMatcher matcher;
    ASSERT_TRUE(matcher.Execute(kPlacePattern, ReadFixture("two_places.json")));
    ASSERT_EQ(matcher.MatchCount(), 2);
    const std::vector<Text> expected[] = {
        {"老北京炸酱面", "餐饮服务;中餐厅;中餐厅", ":\"050100\",", "东四北大街101号",
         ":\"116.417,39.927\",", "010-64001234", "北京市", "北京市", "东城区"},
        {"老舍\\\"茶馆\\\"", "餐饮服务;茶艺馆", ":\"050600\",", "前门西大街正阳市场3号楼",
         ":\"116.392,39.899\",", "010-63036830;010-63021717", "北京市", "北京市", "西城区"},
    };
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        std::vector<Text> groups;
        for (int g = 1; g <= 9; ++g)
            groups.push_back(matcher.SubMatchText(i, g));
        EXPECT_EQ(groups, expected[i - 1]);
    }
}

// Each piece is 14 bytes, so about 75,000 names open a possible match and none is followed by a
// type; every one of them can make the lazy group search on towards the end. The answer of Execute
// is left open, as giving up at a limit and finding nothing are both acceptable, but no match may
// be reported.
TEST(RegexMatcher, BacktrackingSubjectEndsWithAPlainResult) {
    Text subject = "{\"pois\":[";
    while (subject.size() < 1024 * 1024)
        subject += "\"name\":\"地图\",";
    RegexMatcher matcher;
    matcher.Execute(kPlacePattern, subject);
    EXPECT_EQ(matcher.MatchCount(), 0);
}

// Forms that the object's language lacks fail as a pattern that does not compile fails.
TEST(RegexMatcher, FormsOutsideTheLanguageFailAsABadPattern) {
    // The first rows hold lookbehind, named, atomic and conditional groups, inline options,
    // possessive repeats, recursion and verbs. After them come repeats with nothing to repeat or
    // placed on an assertion or another repeat, reversed bounds as in {2,1} and [b-a], and
    // brackets or a backslash left open.
    const Text refused[] = {
        "(?<=a)b",  "(?<!a)b", "(?<n>a)", "(?P<n>a)",  "(?'n'a)", "(?i)a",       "(?i:a)",
        "a++",      "a?+",     "a{1,2}+", "(?>a)",     "(?#c)a",  "(?|(a)|(b))", "(*FAIL)",
        "a(*SKIP)", "(?R)",    "(a)(?1)", "(?(1)a|b)", "(?)",     "*a",          "a|?",
        "^*",       "$+",      "\\b?",    "a{1}{2}",   "a**",     "a*??",        "a{2,1}",
        "[b-a]",    "(a",      "a)",      "[a",        "a\\",
    };
    for (const Text& pattern : refused) {
        SCOPED_TRACE(pattern);
        RegexMatcher matcher;
        EXPECT_FALSE(matcher.Execute(pattern, "ab a(?)b"));
        // Read straight after Execute, since the error text tells of the thread's latest call and
        // the accessors below may make calls of their own. The refused pattern can still be read
        // back.
        EXPECT_EQ(ComObject::LastErrorText(), "发现异常");
        EXPECT_EQ(matcher.MatchCount(), 0);
        EXPECT_EQ(matcher.Pattern(), pattern);
    }
}

// Forty letters can be split into "a" and "aa" in more than 165 million ways, and the "b" after
// them makes each one fail. The two matches found earlier must not be handed out as if they were
// the full result, so the count is 0 and not 2.
TEST(RegexMatcher, AnEngineLimitFailsTheExecuteInsteadOfShorteningTheList) {
    // Two matches stand before the run where the pattern backtracks without end.
    const Text endless = "(a|aa)*c";
    RegexMatcher matcher;
    EXPECT_FALSE(matcher.Execute(endless, "ac ac " + Text(40, 'a') + "bc"));
    EXPECT_EQ(matcher.MatchCount(), 0);
    EXPECT_EQ(matcher.Pattern(), endless);

    // A long repetition only needs room, and gets it.
    Text repeated;
    for (int i = 0; i < 100'000; ++i)
        repeated += "ab";
    // The same matcher is used again, so the failure before must leave nothing behind. The 100,000
    // pairs and the "c" make 200,001 bytes, and a repeated group keeps its last round, here "b".
    ASSERT_TRUE(matcher.Execute("(a|b)*c", repeated + "c"));
    ASSERT_EQ(matcher.MatchCount(), 1);
    EXPECT_EQ(matcher.MatchText(1).size(), 200'001u);
    EXPECT_EQ(matcher.SubMatchText(1, 1), "b");
}

TEST(RegexMatcher, EachMatcherAndEachCopyInitialisesComOnce) {
    // The tests share the thread, so counts are compared with the value at the start rather than
    // with 0.
    const int start = ComInitializationCount();
    {
        RegexMatcher matcher;
        EXPECT_EQ(ComInitializationCount(), start + 1);
        ASSERT_TRUE(matcher.Execute("(b)", "abc"));
        std::unique_ptr<RegexMatcher> copy = matcher.Copy();
        EXPECT_EQ(ComInitializationCount(), start + 2);
        EXPECT_EQ(copy->SubMatchText(1, 1), "b");
        // The count rises with the construction alone; this matcher never executes anything.
        RegexMatcher unused;
        EXPECT_EQ(ComInitializationCount(), start + 3);
    }
    EXPECT_EQ(ComInitializationCount(), start);
}

// The source is gone before the copy is first used, so the copy must itself keep alive the
// matches, the pattern and the subject that Replace works on.
TEST(RegexMatcher, ACopySharesTheObjectsOfItsSource) {
    auto copy = [] {
        RegexMatcher source;
        source.Execute("a(.)", "ab ac");
        return source.Copy();
    }();
    EXPECT_EQ(copy->MatchCount(), 2);
    EXPECT_EQ(copy->SubMatchText(2, 1), "c");
    EXPECT_EQ(copy->Pattern(), "a(.)");
    EXPECT_EQ(copy->Replace("-"), "- -");
}
