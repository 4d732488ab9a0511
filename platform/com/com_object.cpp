/*
 * Runs late-bound calls on automation objects and keeps the latest outcome for each thread. Reads
 * and method calls share one template, which checks and runs the member, converts its Variant to
 * the wanted type and records what happened; a property write runs the member directly, having no
 * value to convert. A failed read or call gives an empty, zero or false value, so a caller tells
 * it from a real one through LastErrorText, asked before the next call on that thread.
 */
#include "platform/com/com_object.h"

#include "platform/com/automation_object.h"
#include "platform/com/com_apartment.h"
#include "platform/com/com_registry.h"
#include "platform/core/codepage.h"

namespace {

// What the latest late-bound call of a thread came to: a finding of the platform's own before or
// after the call, or else what the server gave.
enum class Finding {
    None,
    NoObject,
    NoInterface,
    NoMember,
    NoTypeInfo,
    TooManyArguments,
    BadArgument,
    ResultMismatch,
};

// A finding leaves `status` at Ok, and a failing status leaves `finding` at None, so success has
// to test both.
struct Outcome {
    Finding finding = Finding::None;
    DispStatus status = DispStatus::Ok;
    bool succeeded() const { return finding == Finding::None && status == DispStatus::Ok; }
};

thread_local Outcome lastOutcome;

// Each check relies on the ones before it, and the server is not asked to run anything until all
// of them, and the reading of the arguments, have passed.
Outcome Invoke(const std::shared_ptr<AutomationObject>& object, std::string_view name,
               MemberKind kind, const ComArgs& args, Variant& result) {
    if (!object)
        return {Finding::NoObject};
    if (!object->OffersDispatch())
        return {Finding::NoInterface};
    const TypeInfo* typeInfo = object->TypeInformation();
    if (!typeInfo)
        return {Finding::NoTypeInfo};
    const MemberInfo* member = typeInfo->Find(AnsiToWide(name), kind);
    if (!member)
        return {Finding::NoMember};
    // With three parameters of which the last is optional, 2 or 3 arguments pass, 1 gives
    // ParamNotOptional, and 4 gives TooManyArguments unless the member takes varArgs.
    if (args.size() > member->params.size() && !member->varArgs)
        return {Finding::TooManyArguments};
    if (args.size() < member->RequiredCount())
        return {Finding::None, DispStatus::ParamNotOptional};

    // The server works on these copies, so a failed call leaves the caller's by-reference
    // variables as they were.
    std::vector<Variant> values;
    values.reserve(args.size());
    for (const ComArg& arg : args) {
        if (!arg.byRef())
            values.push_back(arg.value());
        else if (!arg.variable())
            return {Finding::BadArgument};
        else
            values.push_back(Variant::FromText(*arg.variable()));
    }
    DispStatus status = object->Invoke(member->id, kind, values, result);
    if (status != DispStatus::Ok) {
        // Drops anything the server stored in the result before it failed.
        result.Clear();
        return {Finding::None, status};
    }
    // Both bounds matter: optional arguments may be left out, and extra varArgs have no ParamInfo
    // to consult. This runs before the result is converted, so the variables keep their new values
    // even when the call ends in ResultMismatch.
    for (std::size_t i = 0; i < args.size() && i < member->params.size(); ++i)
        if (args[i].byRef() && member->params[i].outByRef)
            *args[i].variable() = values[i].ToText();
    return {};
}

// Runs the call, converts its value with `convert`, and records the outcome for the thread.
template <typename T, typename Convert>
T Call(const std::shared_ptr<AutomationObject>& object, std::string_view name, MemberKind kind,
       const ComArgs& args, Convert convert) {
    Variant result;
    Outcome outcome = Invoke(object, name, kind, args, result);
    T value{};
    if (outcome.succeeded() && convert(result, value) != DispStatus::Ok) {
        // A converter may have changed `value` before it failed; the caller gets the plain default
        // instead.
        value = T{};
        outcome = {Finding::ResultMismatch};
    }
    // Stored only once the call is over, so a late-bound call the server itself makes on this
    // thread meanwhile does not leave its outcome behind.
    lastOutcome = outcome;
    return value;
}

DispStatus ToAnsiText(const Variant& result, Text& out) {
    std::u16string units;
    DispStatus status = result.ToWide(units);
    if (status == DispStatus::Ok)
        out = WideToAnsi(units);
    return status;
}

DispStatus ToComObject(const Variant& result, ComObject& out) {
    std::shared_ptr<AutomationObject> object;
    DispStatus status = result.ToObject(object);
    if (status == DispStatus::Ok)
        out = ComObject(std::move(object));
    return status;
}

// Cannot fail, so a Variant read never ends in ResultMismatch.
DispStatus AsIs(const Variant& result, Variant& out) {
    out = result;
    return DispStatus::Ok;
}

DispStatus ToNumber(const Variant& result, double& out) {
    return result.ToNumber(out);
}
DispStatus ToBool(const Variant& result, bool& out) {
    return result.ToBool(out);
}

} // namespace

// Keeps only the pointer, so the variable must outlive the call. The separate flag lets a null
// pointer still count as by-reference, which the call reports as BadArgument.
ComArg ComArg::ByRef(Text* variable) {
    ComArg arg;
    arg.variable_ = variable;
    arg.byRef_ = true;
    return arg;
}

bool ComObject::Create(std::string_view progIdOrClsid) {
    if (ComInitializationCount() == 0)
        return false;
    auto created = CreateServerObject(progIdOrClsid);
    if (!created)
        return false;
    // The old object is let go only here, after the new one exists.
    object_ = std::move(created);
    return true;
}

bool ComObject::WriteProperty(std::string_view name, Variant value) {
    Variant result;
    Outcome outcome =
        Invoke(object_, name, MemberKind::PropertyPut, {ComArg(std::move(value))}, result);
    lastOutcome = outcome;
    return outcome.succeeded();
}

Text ComObject::ReadTextProperty(std::string_view name, const ComArgs& args) {
    return Call<Text>(object_, name, MemberKind::PropertyGet, args, ToAnsiText);
}

double ComObject::ReadNumberProperty(std::string_view name, const ComArgs& args) {
    return Call<double>(object_, name, MemberKind::PropertyGet, args, ToNumber);
}

bool ComObject::ReadBoolProperty(std::string_view name, const ComArgs& args) {
    return Call<bool>(object_, name, MemberKind::PropertyGet, args, ToBool);
}

// A failure gives an empty ComObject. Calling on through it records NoObject, which replaces the
// first cause, so in a chain of calls the error must be read after each step.
ComObject ComObject::ReadObjectProperty(std::string_view name, const ComArgs& args) {
    return Call<ComObject>(object_, name, MemberKind::PropertyGet, args, ToComObject);
}

Variant ComObject::ReadVariantProperty(std::string_view name, const ComArgs& args) {
    return Call<Variant>(object_, name, MemberKind::PropertyGet, args, AsIs);
}

ComObject ComObject::CallObjectMethod(std::string_view name, const ComArgs& args) {
    return Call<ComObject>(object_, name, MemberKind::Method, args, ToComObject);
}

Text ComObject::CallTextMethod(std::string_view name, const ComArgs& args) {
    return Call<Text>(object_, name, MemberKind::Method, args, ToAnsiText);
}

double ComObject::CallNumberMethod(std::string_view name, const ComArgs& args) {
    return Call<double>(object_, name, MemberKind::Method, args, ToNumber);
}

Text ComObject::LastErrorText() {
    // The platform's own finding comes first; the server's status is looked at only when there is
    // none.
    switch (lastOutcome.finding) {
    case Finding::None:
        break;
    case Finding::NoObject:
        return "对象为空";
    case Finding::NoInterface:
        return "指定对象没有调用接口";
    case Finding::NoMember:
        return "未找到指定属性或方法";
    case Finding::NoTypeInfo:
        return "指定对象没有类型信息";
    case Finding::TooManyArguments:
        return "提供了过多的参数";
    case Finding::BadArgument:
        return "参数数据类型错误";
    case Finding::ResultMismatch:
        return "执行成功，但返回值类型不匹配";
    }
    switch (lastOutcome.status) {
    case DispStatus::Ok:
        return "";
    case DispStatus::BadParamCount:
        return "参数数目错误";
    case DispStatus::BadVarType:
        return "参数类型值无效";
    case DispStatus::Exception:
        return "发现异常";
    case DispStatus::MemberNotFound:
        return "未找到指定成员";
    case DispStatus::NoNamedArgs:
        return "不支持命名参数";
    case DispStatus::Overflow:
        return "溢出";
    case DispStatus::ParamNotFound:
        return "未找到指定参数";
    case DispStatus::TypeMismatch:
        return "类型不匹配";
    case DispStatus::ParamNotOptional:
        return "必需的参数数据被省略";
    // Failed shares the general text below with any status that has no case here.
    case DispStatus::Failed:
        break;
    }
    return "其他原因调用失败";
}
