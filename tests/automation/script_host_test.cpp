// ScriptHost over "ScriptControl": code, statements, expressions and procedure calls, what each
// accessor writes and reads, failures, the URL encodings, and the thread's COM count.

#include <array>
#include <gtest/gtest.h>

#include "automation/regex_matcher.h"
#include "automation/script_host.h"
#include "platform/com/com_apartment.h"
#include "tests/support/com/spy_server.h"

namespace {

// A stand-in for the control: writes are kept and read back, calls recorded.
std::shared_ptr<SpyServer> MakeControlSpy() {
    std::vector<MemberInfo> members;
    for (const char16_t* name : {u"Language", u"Timeout", u"State", u"AllowUI", u"SitehWnd"})
        for (MemberInfo& member : SpyProperty(name))
            members.push_back(member);
    for (const char16_t* name : {u"AddCode", u"ExecuteStatement", u"Eval"})
        members.push_back(SpyMethod(name, {ParamInfo{}}));
    members.push_back(SpyMethod(u"Run", {ParamInfo{}}, true));
    members.push_back(SpyMethod(u"Reset"));
    return std::make_shared<SpyServer>(members);
}

// The values written to one property, as texts.
std::vector<Text> Writes(const SpyServer& spy, const char16_t* property) {
    // Reads are left out, so an empty list means that the accessor wrote nothing to the property.
    std::vector<Text> written;
    for (const SpyServer::Call& call : spy.CallsOf(property))
        if (call.kind == MemberKind::PropertyPut)
            written.push_back(call.args[0].ToText());
    return written;
}

// The call is a function so that a row can leave the argument out, which for some accessors is not
// the same as giving a value.
struct AccessorCase {
    const char* what;
    std::function<void(ScriptHost&)> call;
    const char16_t* property;
    std::vector<Text> writes;
};

// Omitting the argument has two meanings. Language() and Timeout() write a default, "JScript" and
// -1, while State(), AllowUI() and SitehWnd() only read. Language takes a number: 0 and 1 select
// the text to write, and 2 writes nothing, so it serves as a plain read.
const AccessorCase kAccessorCases[] = {
    {"Language omitted", [](ScriptHost& h) { h.Language(); }, u"Language", {"JScript"}},
    {"Language 0", [](ScriptHost& h) { h.Language(0); }, u"Language", {"JScript"}},
    {"Language 1", [](ScriptHost& h) { h.Language(1); }, u"Language", {"vbs"}},
    {"Language 2", [](ScriptHost& h) { h.Language(2); }, u"Language", {}},
    {"Timeout omitted", [](ScriptHost& h) { h.Timeout(); }, u"Timeout", {"-1"}},
    {"Timeout given", [](ScriptHost& h) { h.Timeout(500); }, u"Timeout", {"500"}},
    {"State omitted", [](ScriptHost& h) { h.State(); }, u"State", {}},
    {"State given", [](ScriptHost& h) { h.State(1); }, u"State", {"1"}},
    {"AllowUI omitted", [](ScriptHost& h) { h.AllowUI(); }, u"AllowUI", {}},
    {"AllowUI given", [](ScriptHost& h) { h.AllowUI(false); }, u"AllowUI", {"False"}},
    {"SitehWnd omitted", [](ScriptHost& h) { h.SitehWnd(); }, u"SitehWnd", {}},
    {"SitehWnd given", [](ScriptHost& h) { h.SitehWnd(77); }, u"SitehWnd", {"77"}},
};

// Turns the arguments a procedure received into "count:a,b,...".
Text kCountArguments =
    "function count() { return arguments.length + ':' + Array.prototype.join.call(arguments); }";

} // namespace

TEST(ScriptHost, AccessorsWriteOnlyWhatTheyAreGiven) {
    for (const AccessorCase& c : kAccessorCases) {
        SCOPED_TRACE(c.what);
        auto spy = MakeControlSpy();
        auto registration = RegisterSpy("ScriptControl", spy);
        ScriptHost host;
        // Drops the calls made while the host was constructed, so that only those of the accessor
        // are counted.
        spy->calls.clear();
        c.call(host);
        EXPECT_EQ(Writes(*spy, c.property), c.writes);
        // The last call on the property must be a read: the accessor answers with what the control
        // holds after the write, not with its own argument.
        EXPECT_EQ(spy->CallsOf(c.property).back().kind, MemberKind::PropertyGet);
    }
}

// 2.9 must give 2 and -2.9 must give -2. Rounding to the nearest would give 3 and -3, and rounding
// down would give -3 for the second, so the two values together leave only truncation.
TEST(ScriptHost, NumberPropertiesAreTruncatedTowardZero) {
    auto spy = MakeControlSpy();
    auto registration = RegisterSpy("ScriptControl", spy);
    ScriptHost host;
    for (double value : {2.9, -2.9}) {
        SCOPED_TRACE(value);
        // Every read answers the same number, whatever the property. Writes are accepted and
        // dropped, which Timeout() needs because it writes its default before it reads.
        spy->handler = [value](const SpyServer::Call& call, std::vector<Variant>&,
                               Variant& result) {
            if (call.kind == MemberKind::PropertyGet)
                result = Variant::Double(value);
            return DispStatus::Ok;
        };
        int expected = value > 0 ? 2 : -2;
        EXPECT_EQ(host.Timeout(), expected);
        EXPECT_EQ(host.State(), expected);
        EXPECT_EQ(host.SitehWnd(), expected);
    }
}

// Each flag tells whether the argument at that place is passed as a pointer to a text or as null.
struct RunCase {
    std::array<bool, 6> given;
    Text answer;
};

// The first null ends the list. With a, b, null and d given, the procedure receives only a and b,
// and "d" is dropped rather than moved up; a null in the first place leaves no arguments at all,
// whatever follows.
TEST(ScriptHost, RunPassesTheUnbrokenRunOfGivenArguments) {
    const RunCase cases[] = {
        {{false, false, false, false, false, false}, "0:"},
        {{true, false, false, false, false, false}, "1:a"},
        {{true, true, false, true, false, false}, "2:a,b"},
        {{false, true, true, true, true, true}, "0:"},
        {{true, true, true, true, true, true}, "6:a,b,c,d,e,f"},
    };
    // One host serves all rows; the code is added once and stays callable from run to run.
    ScriptHost host;
    host.AddCode(kCountArguments);
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.answer);
        Text name = "count";
        std::array<Text, 6> values{"a", "b", "c", "d", "e", "f"};
        std::array<Text*, 6> args{};
        for (std::size_t i = 0; i < args.size(); ++i)
            args[i] = c.given[i] ? &values[i] : nullptr;
        EXPECT_EQ(host.Run(name, args[0], args[1], args[2], args[3], args[4], args[5]), c.answer);
        // The host gets the caller's own texts through pointers and must leave them and the name
        // as they were.
        EXPECT_EQ(name, "count");
        EXPECT_EQ(values, (std::array<Text, 6>{"a", "b", "c", "d", "e", "f"}));
    }
}

struct EncodeCase {
    Text text;
    Text uri;
    Text component;
};

// Both procedures work on the UTF-8 bytes, so 地, two bytes in the program's texts, becomes the
// three escapes %E5%9C%B0. They differ in the characters that structure an address: encodeURI
// keeps & and =, encodeURIComponent turns them into %26 and %3D. A space is %20 in both, never a
// plus sign.
TEST(ScriptHost, EncodesUrlsAsECMAScriptDefines) {
    const EncodeCase cases[] = {
        {"", "", ""},
        {"abcXYZ019", "abcXYZ019", "abcXYZ019"},
        {"地图", "%E5%9C%B0%E5%9B%BE", "%E5%9C%B0%E5%9B%BE"},
        {"a b", "a%20b", "a%20b"},
        {"&=?/#+", "&=?/#+", "%26%3D%3F%2F%23%2B"},
    };
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(c.uri);
        for (auto [procedure, expected] :
             {std::pair{"encodeURI", c.uri}, {"encodeURIComponent", c.component}}) {
            // A new host for each call, so neither procedure depends on what the other left in the
            // engine.
            ScriptHost host;
            Text name = procedure;
            // Run takes a pointer to a writable text, and the table's rows are const, hence the
            // copy.
            Text text = c.text;
            EXPECT_EQ(host.Run(name, &text), expected);
            EXPECT_EQ(host.LastError(), "");
        }
    }
}

// Results come back as texts, and a Boolean reads "True" with a capital, not as the script would
// print it. A failed Eval gives the empty text, which a script can also return, so LastError is
// what tells the two apart.
TEST(ScriptHost, EvaluatesAndReportsScriptErrors) {
    ScriptHost host;
    Text sum = "1 + 2", words = "'地图' + 2.5", truth = "1 == 1", broken = "1 +";
    EXPECT_EQ(host.Eval(sum), "3");
    EXPECT_EQ(host.Eval(words), "地图2.5");
    EXPECT_EQ(host.Eval(truth), "True");
    EXPECT_EQ(host.Eval(broken), "");
    EXPECT_EQ(host.LastError(), "发现异常");

    // The good statement stands between two bad ones to show that a failure neither disables the
    // host nor carries over into the next answer.
    Text good = "var x = 1;", bad = "throw new Error('x');";
    EXPECT_FALSE(host.ExecuteStatement(bad));
    EXPECT_TRUE(host.ExecuteStatement(good));
    EXPECT_FALSE(host.ExecuteStatement(bad));
}

// Were the code still there, a call without arguments would answer "0:". The empty text with an
// error shows that the procedure is unknown.
TEST(ScriptHost, ResetDropsTheCodeAdded) {
    ScriptHost host;
    host.AddCode(kCountArguments);
    host.Reset();
    Text name = "count";
    EXPECT_EQ(host.Run(name), "");
    EXPECT_EQ(host.LastError(), "发现异常");
}

// No spy is registered here, so the values come from the control itself. It may refuse a value
// without failing: State(7) reads back 1, the state set by the call before.
TEST(ScriptHost, ControlSettingsReadBack) {
    ScriptHost host;
    EXPECT_EQ(host.Language(), "JScript");
    EXPECT_EQ(host.Language(1), "JScript"); // the control runs no other language
    EXPECT_EQ(host.Language(2), "JScript");
    EXPECT_EQ(host.Timeout(), -1);
    EXPECT_EQ(host.Timeout(3000), 3000);
    EXPECT_EQ(host.State(1), 1);
    EXPECT_EQ(host.State(7), 1);
    EXPECT_FALSE(host.AllowUI(false));
    EXPECT_EQ(host.SitehWnd(12), 12);
    EXPECT_FALSE(host.Object().IsEmpty());
}

// The error belongs to the thread and not to the host: a failure in a RegexMatcher, and then a
// read on an empty ComObject, each replace what the host's own successful Eval left.
TEST(ScriptHost, LastErrorTellsOfTheLatestCallOnTheThread) {
    ScriptHost host;
    Text sum = "1 + 2";
    host.Eval(sum);
    RegexMatcher matcher;
    matcher.Execute("(", "a");
    EXPECT_EQ(host.LastError(), "发现异常");
    ComObject().ReadTextProperty("Value");
    EXPECT_EQ(host.LastError(), "对象为空");
}

// A host without a control can still be called throughout. Number accessors give 0 and not the
// value passed in, so Timeout(5) answers 0, and the error is already set once the constructor is
// done.
TEST(ScriptHost, WithoutAControlEveryOperationGivesTheEmptyValue) {
    const int start = ComInitializationCount();
    {
        auto broken = RegisterBrokenServer("ScriptControl");
        ScriptHost host;
        EXPECT_EQ(host.LastError(), "对象为空");
        Text code = "1", name = "encodeURI", text = "a";
        EXPECT_FALSE(host.ExecuteStatement(code));
        EXPECT_EQ(host.Eval(code), "");
        EXPECT_EQ(host.Run(name, &text), "");
        EXPECT_EQ(host.Language(), "");
        EXPECT_EQ(host.Timeout(5), 0);
        EXPECT_EQ(host.State(1), 0);
        EXPECT_EQ(host.SitehWnd(1), 0);
        EXPECT_FALSE(host.AllowUI(true));
        EXPECT_TRUE(host.Object().IsEmpty());
        // Neither call's answer is looked at here; the error text after them is what shows that
        // the control was missing.
        host.Reset();
        host.AddCode(code);
        EXPECT_EQ(host.LastError(), "对象为空");
        // The host counts as one initialisation although no control was made, and gives it back
        // when it is destroyed.
        EXPECT_EQ(ComInitializationCount(), start + 1);
    }
    EXPECT_EQ(ComInitializationCount(), start);
}

// The host adds the code and is destroyed before the copy runs it, so "1:x" proves that both used
// one control and that the copy keeps it alive. Each of the two holds its own COM initialisation:
// the count goes from two above the start to one, then back to the start.
TEST(ScriptHost, ACopySharesTheControlAndInitialisesComOnce) {
    const int start = ComInitializationCount();
    std::unique_ptr<ScriptHost> copy;
    {
        ScriptHost host;
        host.AddCode(kCountArguments);
        copy = host.Copy();
        EXPECT_EQ(ComInitializationCount(), start + 2);
    }
    EXPECT_EQ(ComInitializationCount(), start + 1);
    Text name = "count", arg = "x";
    EXPECT_EQ(copy->Run(name, &arg), "1:x");
    copy.reset();
    EXPECT_EQ(ComInitializationCount(), start);
}
