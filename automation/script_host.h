#pragma once
// ScriptHost: drives one script control ("ScriptControl", language "JScript") and hands back its
// answers as Text.

#include <memory>
#include <optional>

#include "platform/com/com_object.h"
#include "platform/core/text.h"

class ScriptHost {
  public:
    ScriptHost();
    // A copy shares the source's control and initialises COM once more for itself, as its
    // destruction uninitialises it once.
    ScriptHost(const ScriptHost& source);
    virtual ~ScriptHost();
    ScriptHost& operator=(const ScriptHost&) = delete;

    virtual std::unique_ptr<ScriptHost> Copy() const;
    // Text parameters are the caller's variables, handed on to the control by reference.
    virtual bool ExecuteStatement(Text& statement);
    virtual Text Eval(Text& expression);
    virtual void Reset();
    virtual Text LastError();
    virtual ComObject Object();
    // A null argument is one not given; only the unbroken run of given arguments from the first
    // is passed.
    virtual Text Run(Text& procedureName, Text* argument1 = nullptr, Text* argument2 = nullptr,
                     Text* argument3 = nullptr, Text* argument4 = nullptr,
                     Text* argument5 = nullptr, Text* argument6 = nullptr);
    // 0 (also when not given) sets "JScript", 1 sets "vbs", anything else sets nothing.
    virtual Text Language(std::optional<int> which = std::nullopt);
    virtual int Timeout(std::optional<int> value = std::nullopt);
    virtual int State(std::optional<int> value = std::nullopt);
    virtual bool AllowUI(std::optional<bool> value = std::nullopt);
    virtual int SitehWnd(std::optional<int> handle = std::nullopt);
    virtual void AddCode(Text& code);
    virtual void DoNothing();

  private:
    void Init();
    void Finalize();
    int ReadInteger(const char* property);

    ComObject Control;
};
