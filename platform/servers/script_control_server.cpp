/*
 * Exposes one script engine as an automation object. Invoke first serves the properties and Reset,
 * which work at any time, then the calls that run code, which need Language to be set. Those hand
 * their text to the engine, whose global context lasts from call to call, so a function added by
 * AddCode can be called through Run until Reset replaces the engine. Timeout, State, AllowUI and
 * SitehWnd are stored and reported but do not change how scripts run.
 */
#include "platform/servers/private/script_control_server.h"

#include <string>

#include "platform/com/automation_object.h"
#include "platform/servers/private/script_engine.h"

namespace {

// TypeInformation publishes these ids and Invoke switches on them, so both must use the same ones.
enum Member {
    Language = 1,
    Timeout,
    State,
    AllowUI,
    SitehWnd,
    AddCode,
    ExecuteStatement,
    Eval,
    Run,
    Reset
};

// The states the control knows: initialised, and connected to its site's events.
constexpr int kStateInitialized = 0;
constexpr int kStateConnected = 1;
constexpr int kDefaultTimeout = 10000;

bool IsJScript(std::u16string_view name) {
    constexpr std::u16string_view jscript = u"jscript";
    if (name.size() != jscript.size())
        return false;
    // Folds only A to Z, by adding 32, so J (74) becomes j (106); JSCRIPT and jscript both pass.
    for (std::size_t i = 0; i < name.size(); ++i) {
        char16_t c = name[i] >= u'A' && name[i] <= u'Z' ? name[i] + 32 : name[i];
        if (c != jscript[i])
            return false;
    }
    return true;
}

// A put takes one parameter, the new value; a get takes none.
MemberInfo Property(std::u16string name, MemberKind kind, int id) {
    return MemberInfo{std::move(name), kind, id,
                      kind == MemberKind::PropertyPut ? std::vector<ParamInfo>(1)
                                                      : std::vector<ParamInfo>{},
                      false};
}

class ScriptControl final : public AutomationObject {
  public:
    const TypeInfo* TypeInformation() const override {
        // Built once, on the first call, and then shared by all controls. Each property is listed
        // twice, since its get and its put are separate members under one id.
        static const TypeInfo info = [] {
            std::vector<MemberInfo> members;
            for (auto [name, id] : {std::pair{u"Language", Language},
                                    {u"Timeout", Timeout},
                                    {u"State", State},
                                    {u"AllowUI", AllowUI},
                                    {u"SitehWnd", SitehWnd}}) {
                members.push_back(Property(name, MemberKind::PropertyGet, id));
                members.push_back(Property(name, MemberKind::PropertyPut, id));
            }
            members.push_back(
                {u"AddCode", MemberKind::Method, AddCode, std::vector<ParamInfo>(1), false});
            members.push_back({u"ExecuteStatement", MemberKind::Method, ExecuteStatement,
                               std::vector<ParamInfo>(1), false});
            members.push_back(
                {u"Eval", MemberKind::Method, Eval, std::vector<ParamInfo>(1), false});
            // The procedure name, then any number of arguments for it.
            members.push_back({u"Run", MemberKind::Method, Run, std::vector<ParamInfo>(1), true});
            members.push_back({u"Reset", MemberKind::Method, Reset, {}, false});
            return TypeInfo(std::move(members));
        }();
        return &info;
    }

    DispStatus Invoke(int id, MemberKind kind, std::vector<Variant>& args,
                      Variant& result) override {
        bool put = kind == MemberKind::PropertyPut;
        switch (id) {
        case Language:
            return put ? WriteLanguage(args[0]) : Read(result, Variant::String(language_));
        case Timeout:
            return put ? WriteTimeout(args[0]) : Read(result, Variant::Int(timeout_));
        case State:
            return put ? WriteState(args[0]) : Read(result, Variant::Int(state_));
        case AllowUI:
            return put ? args[0].ToBool(allowUI_) : Read(result, Variant::Bool(allowUI_));
        case SitehWnd:
            return put ? args[0].ToInt32(sitehWnd_) : Read(result, Variant::Int(sitehWnd_));
        case Reset:
            // A new engine drops the variables and functions defined so far. The language is kept,
            // so code can run again without setting it anew.
            engine_ = std::make_unique<ScriptEngine>();
            state_ = kStateInitialized;
            return DispStatus::Ok;
        }
        // Code runs only once a language is set.
        if (language_.empty())
            return DispStatus::Exception;
        std::u16string text;
        // Each call below takes a text first: code, an expression or the name of a procedure.
        if (DispStatus status = args[0].ToWide(text); status != DispStatus::Ok)
            return status;
        Variant value;
        switch (id) {
        case AddCode:
        case ExecuteStatement:
            // The value of the code is dropped and result stays as it was, unlike in Eval.
            return engine_->Evaluate(text, value);
        case Eval:
            return engine_->Evaluate(text, result);
        case Run:
            // args[0] was the name, so the procedure gets the rest: Run with add, 1 and 2 calls
            // add(1, 2).
            return engine_->Call(text, std::vector<Variant>(args.begin() + 1, args.end()), result);
        }
        return DispStatus::MemberNotFound;
    }

    bool Started() const { return engine_->valid(); }

  private:
    static DispStatus Read(Variant& result, Variant value) {
        result = std::move(value);
        return DispStatus::Ok;
    }

    // JScript is the one language this control runs; any other is refused.
    DispStatus WriteLanguage(const Variant& value) {
        std::u16string name;
        if (DispStatus status = value.ToWide(name); status != DispStatus::Ok)
            return status;
        if (!IsJScript(name))
            return DispStatus::Exception;
        // Stored in one spelling, so the getter gives JScript whatever the case written. An empty
        // name is refused above, so a language once set cannot be unset.
        language_ = u"JScript";
        return DispStatus::Ok;
    }

    // Milliseconds, or -1 for no limit. The engine here has no way to stop a running script, so
    // the value is kept and reported only.
    DispStatus WriteTimeout(const Variant& value) {
        int timeout = 0;
        if (DispStatus status = value.ToInt32(timeout); status != DispStatus::Ok)
            return status;
        // -1 and 0 pass; -2 is refused and the old value stays.
        if (timeout < -1)
            return DispStatus::Exception;
        timeout_ = timeout;
        return DispStatus::Ok;
    }

    DispStatus WriteState(const Variant& value) {
        int state = 0;
        if (DispStatus status = value.ToInt32(state); status != DispStatus::Ok)
            return status;
        if (state != kStateInitialized && state != kStateConnected)
            return DispStatus::Exception;
        state_ = state;
        return DispStatus::Ok;
    }

    // Made together with the control, before a language is set, so that Started() can tell at once
    // whether it works.
    std::unique_ptr<ScriptEngine> engine_ = std::make_unique<ScriptEngine>();
    std::u16string language_;
    int timeout_ = kDefaultTimeout;
    int state_ = kStateInitialized;
    bool allowUI_ = true;
    int sitehWnd_ = 0;
};

} // namespace

std::shared_ptr<AutomationObject> CreateScriptControlServer() {
    auto control = std::make_shared<ScriptControl>();
    // An engine that did not start gives a null pointer instead of a control that could run
    // nothing.
    return control->Started() ? control : nullptr;
}
