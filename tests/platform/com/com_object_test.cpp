// Late binding: the outcome of every kind of call, by-reference arguments and creation.

#include <functional>
#include <gtest/gtest.h>
#include <thread>

#include "platform/com/com_apartment.h"
#include "platform/com/com_object.h"
#include "tests/support/com/spy_server.h"

namespace {

constexpr const char* kSpyProgId = "Loxtra.Test.Spy";
constexpr const char* kBrokenProgId = "Loxtra.Test.Broken";

// The members differ in the arguments they take: One declares a single parameter and refuses a
// second, while Many declares one and accepts more. Swap's first parameter is for output, its
// second is not.
std::shared_ptr<SpyServer> MakeSpy() {
    std::vector<MemberInfo> members = SpyProperty(u"Value");
    members.push_back(SpyMethod(u"One", {ParamInfo{}}));
    members.push_back(SpyMethod(u"Optional", {ParamInfo{}, ParamInfo{true, false}}));
    members.push_back(SpyMethod(u"Many", {ParamInfo{}}, true));
    members.push_back(SpyMethod(u"Fail", {ParamInfo{}}));
    members.push_back(SpyMethod(u"Swap", {ParamInfo{false, true}, ParamInfo{}}));
    auto spy = std::make_shared<SpyServer>(members);
    // The handler captures a plain pointer because the spy itself owns the handler. A captured
    // shared_ptr would form a cycle that keeps the spy alive, and would raise the use counts
    // checked further down by one.
    spy->handler = [spy = spy.get()](const SpyServer::Call& call, std::vector<Variant>& args,
                                     Variant& result) {
        // Fail returns whatever status its argument holds, so a test picks the outcome by passing
        // its number.
        if (call.member == u"Fail") {
            int status = 0;
            args[0].ToInt32(status);
            return static_cast<DispStatus>(status);
        }
        if (call.member == u"Swap") {
            args[0] = Variant::FromText("out");
            // Written although this parameter is not declared for output, so that a test can see
            // the text is not handed back.
            args[1] = Variant::FromText("not out");
            return DispStatus::Ok;
        }
        if (call.member == u"Value") {
            if (call.kind == MemberKind::PropertyPut)
                spy->properties[u"Value"] = args[0];
            else
                result = spy->properties[u"Value"];
        }
        // One, Optional and Many end here: they succeed and leave the result as it was.
        return DispStatus::Ok;
    };
    return spy;
}

// One row of the outcome table. The call gets a spy shared by the rows but may ignore it and build
// its own; text is what LastErrorText must give afterwards.
struct OutcomeCase {
    const char* what;
    std::function<void(ComObject& spy)> call;
    const char* text;
};

// Packs a status as an integer argument for Fail, whose handler casts it back to DispStatus.
ComArg Status(DispStatus status) {
    return Variant::Int(static_cast<int>(status));
}

// Different causes may share a text: an unknown name reads the same as a method used as a
// property, and an omitted argument the same as the ParamNotOptional status.
const OutcomeCase kOutcomes[] = {
    {"success", [](ComObject& o) { o.ReadNumberProperty("value"); }, ""},
    {"empty object", [](ComObject&) { ComObject().ReadTextProperty("Value"); }, "对象为空"},
    {"no automation interface",
     [](ComObject&) {
         auto bare = MakeSpy();
         // Changed on a spy of its own, as the shared one must keep its interface for the rows
         // that follow.
         bare->offersDispatch = false;
         ComObject(bare).ReadTextProperty("Value");
     },
     "指定对象没有调用接口"},
    {"unknown name", [](ComObject& o) { o.CallNumberMethod("Missing"); }, "未找到指定属性或方法"},
    {"method read as property", [](ComObject& o) { o.ReadTextProperty("One", {Variant::Int(1)}); },
     "未找到指定属性或方法"},
    {"no type information",
     [](ComObject&) {
         auto blind = MakeSpy();
         blind->hasTypeInfo = false;
         ComObject(blind).CallNumberMethod("One", {Variant::Int(1)});
     },
     "指定对象没有类型信息"},
    {"too many arguments",
     [](ComObject& o) {
         o.CallNumberMethod("One", {Variant::Int(1), Variant::Int(2)});
     },
     "提供了过多的参数"},
    {"argument that cannot be handed",
     [](ComObject& o) { o.CallNumberMethod("One", {ComArg::ByRef(nullptr)}); }, "参数数据类型错误"},
    {"value of another type",
     [](ComObject& o) {
         // The shared spy keeps "abc" in Value after this row. The success row reads the same
         // property as a number, so it has to come earlier in the table.
         o.WriteProperty("Value", Variant::FromText("abc"));
         o.ReadNumberProperty("Value");
     },
     "执行成功，但返回值类型不匹配"},
    {"required argument omitted", [](ComObject& o) { o.CallNumberMethod("Optional"); },
     "必需的参数数据被省略"},
    {"bad parameter count",
     [](ComObject& o) { o.CallNumberMethod("Fail", {Status(DispStatus::BadParamCount)}); },
     "参数数目错误"},
    {"bad variant type",
     [](ComObject& o) { o.CallNumberMethod("Fail", {Status(DispStatus::BadVarType)}); },
     "参数类型值无效"},
    {"exception", [](ComObject& o) { o.CallNumberMethod("Fail", {Status(DispStatus::Exception)}); },
     "发现异常"},
    {"member not found",
     [](ComObject& o) { o.CallNumberMethod("Fail", {Status(DispStatus::MemberNotFound)}); },
     "未找到指定成员"},
    {"no named arguments",
     [](ComObject& o) { o.CallNumberMethod("Fail", {Status(DispStatus::NoNamedArgs)}); },
     "不支持命名参数"},
    {"overflow", [](ComObject& o) { o.CallNumberMethod("Fail", {Status(DispStatus::Overflow)}); },
     "溢出"},
    {"parameter not found",
     [](ComObject& o) { o.CallNumberMethod("Fail", {Status(DispStatus::ParamNotFound)}); },
     "未找到指定参数"},
    {"type mismatch",
     [](ComObject& o) { o.CallNumberMethod("Fail", {Status(DispStatus::TypeMismatch)}); },
     "类型不匹配"},
    {"parameter not optional",
     [](ComObject& o) { o.CallNumberMethod("Fail", {Status(DispStatus::ParamNotOptional)}); },
     "必需的参数数据被省略"},
    {"other failure",
     [](ComObject& o) { o.CallNumberMethod("Fail", {Status(DispStatus::Failed)}); },
     "其他原因调用失败"},
};

} // namespace

TEST(ComObject, EveryOutcomeHasItsText) {
    ComObject spy(MakeSpy());
    for (const OutcomeCase& c : kOutcomes) {
        SCOPED_TRACE(c.what);
        // Sets a known failure before the row's own call. Without it the success row could pass on
        // a text that was empty all along; with it, a successful call must clear the old text.
        spy.CallNumberMethod("Fail", {Status(DispStatus::Failed)});
        c.call(spy);
        EXPECT_EQ(ComObject::LastErrorText(), c.text);
    }
}

// A failed call returns the empty value of its type, so a 0, a false or an empty text alone does
// not show whether the call worked; LastErrorText does.
TEST(ComObject, FailedCallsGiveEmptyValues) {
    ComObject empty;
    EXPECT_EQ(empty.ReadTextProperty("Value"), "");
    EXPECT_EQ(empty.ReadNumberProperty("Value"), 0);
    EXPECT_FALSE(empty.ReadBoolProperty("Value"));
    EXPECT_TRUE(empty.ReadObjectProperty("Value").IsEmpty());
    EXPECT_TRUE(empty.ReadVariantProperty("Value").IsEmpty());
    EXPECT_FALSE(empty.WriteProperty("Value", Variant::Int(1)));
}

TEST(ComObject, OutcomeBelongsToTheThreadAndSurvivesCreateCopyRelease) {
    ComObject spy(MakeSpy());
    // Leaves a failure on the main thread. What follows must not change it: a successful call on
    // another thread, then Create, Copy and Release on this one.
    spy.CallNumberMethod("Missing");
    std::thread([] {
        CoInitialize(nullptr);
        ComObject other(MakeSpy());
        other.ReadNumberProperty("Value");
        // Empty because this thread's own call succeeded; the failure on the main thread is not
        // seen here.
        EXPECT_EQ(ComObject::LastErrorText(), "");
        CoUninitialize();
    }).join();
    auto registration = RegisterSpy(kSpyProgId, MakeSpy());
    ComObject made;
    made.Create(kSpyProgId);
    ComObject copy = made.Copy();
    copy.Release();
    EXPECT_EQ(ComObject::LastErrorText(), "未找到指定属性或方法");
}

TEST(ComObject, CreateByProgIdOrClsidAndKeepsTheObjectOnFailure) {
    auto registration = RegisterSpy(kSpyProgId, MakeSpy());
    ComObject object;
    // Registered as "Loxtra.Test.Spy", so the lookup must ignore letter case.
    EXPECT_TRUE(object.Create("loxtra.test.SPY"));
    EXPECT_TRUE(object.Create(kSpyClsid));
    // The object from the last successful Create. A failed Create must leave this very object in
    // place, so the old one may not be given up before the new one exists.
    auto held = object.object();
    auto broken = RegisterBrokenServer(kBrokenProgId);
    for (const char* name :
         {"No.Such.Server", "{00000000-0000-0000-0000-000000000000}", "", kBrokenProgId}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(object.Create(name));
        EXPECT_EQ(object.object(), held);
    }
}

TEST(ComObject, CopiesHoldReferencesOfTheirOwn) {
    auto spy = MakeSpy();
    ComObject first(spy);
    ComObject second = first.Copy();
    // Three owners: the local spy, first and second.
    EXPECT_EQ(spy.use_count(), 3);
    first.Release();
    // Releasing an object that is already empty does nothing: the count goes from 3 to 2 and not
    // to 1.
    first.Release();
    EXPECT_EQ(spy.use_count(), 2);
    EXPECT_FALSE(second.IsEmpty());
}

TEST(ComObject, ByRefTextsComeBackOnlyForOutputParametersOfSuccessfulCalls) {
    ComObject spy(MakeSpy());
    Text out = "a", in = "b";
    // The handler writes to both arguments, but only the first is declared for output: out changes
    // from "a" to "out", while in keeps "b".
    spy.CallNumberMethod("Swap", {ComArg::ByRef(&out), ComArg::ByRef(&in)});
    EXPECT_EQ(out, "out");
    EXPECT_EQ(in, "b");

    auto failing = MakeSpy();
    // Replaces the handler but keeps the declared members, so Swap's first parameter is still for
    // output. It is written before the failure is returned, and that text must not reach the
    // caller.
    failing->handler = [](const SpyServer::Call&, std::vector<Variant>& args, Variant&) {
        args[0] = Variant::FromText("out");
        return DispStatus::Exception;
    };
    Text kept = "a", other = "b";
    ComObject(failing).CallNumberMethod("Swap", {ComArg::ByRef(&kept), ComArg::ByRef(&other)});
    EXPECT_EQ(kept, "a");
}

TEST(ComObject, TextsCrossAsUtf16AndOnlyGivenArgumentsArePassed) {
    auto spy = MakeSpy();
    ComObject object(spy);
    Text word = "发现";
    // Many declares one parameter. The spy must see two arguments here and one in the next call,
    // with nothing added or dropped.
    object.CallNumberMethod("Many", {ComArg::ByRef(&word), Variant::Int(2)});
    object.CallNumberMethod("Many", {ComArg::ByRef(&word)});
    auto calls = spy->CallsOf(u"Many");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args.size(), 2u);
    EXPECT_EQ(calls[1].args.size(), 1u);
    // The caller's text is in the program's code page; the server receives it as UTF-16.
    EXPECT_EQ(*calls[1].args[0].SharedString(), u"发现");
}
