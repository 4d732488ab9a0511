/*
 * Runs scripts through one COM script control. The constructor initialises COM, creates the
 * control and selects JScript; after that the methods forward to the control, and the property
 * methods read the value back after any write, so they return what the control reports rather than
 * what was asked for. Errors are not thrown here but fetched as text through ComObject.
 */
#include "automation/script_host.h"

#include <array>

#include "automation/private/com_initialize.h"
#include "platform/core/variant.h"

ScriptHost::ScriptHost() {
    Init();
}

ScriptHost::ScriptHost(const ScriptHost& source) : Control(source.Control.Copy()) {
    ComInitialize();
}

ScriptHost::~ScriptHost() {
    Finalize();
}

// A control that cannot be made leaves the host usable: every call then fails on the empty object.
void ScriptHost::Init() {
    // COM has to be initialised before the control can be created, and the language can only be
    // written to a created control.
    ComInitialize();
    Control.Create("ScriptControl");
    Control.WriteProperty("Language", Variant::FromText("JScript"));
}

// The control goes while COM is still initialised.
void ScriptHost::Finalize() {
    Control.Release();
    ComUninitialize();
}

std::unique_ptr<ScriptHost> ScriptHost::Copy() const {
    return std::make_unique<ScriptHost>(*this);
}

// Success is judged by the error text being empty after the call; the number the call returns is
// dropped.
bool ScriptHost::ExecuteStatement(Text& statement) {
    Control.CallNumberMethod("ExecuteStatement", {ComArg::ByRef(&statement)});
    return CompareTexts(ComObject::LastErrorText(), "") == 0;
}

Text ScriptHost::Eval(Text& expression) {
    return Control.CallTextMethod("Eval", {ComArg::ByRef(&expression)});
}

void ScriptHost::Reset() {
    Control.CallNumberMethod("Reset");
}

// The text comes from a static function and belongs to no particular host, so read it straight
// after the call in question.
Text ScriptHost::LastError() {
    return ComObject::LastErrorText();
}

ComObject ScriptHost::Object() {
    return Control.Copy();
}

// The procedure name goes first. With argument1 and argument3 given but argument2 null, the loop
// stops at argument2 and only argument1 is passed.
Text ScriptHost::Run(Text& procedureName, Text* argument1, Text* argument2, Text* argument3,
                     Text* argument4, Text* argument5, Text* argument6) {
    ComArgs args{ComArg::ByRef(&procedureName)};
    for (Text* argument :
         std::array{argument1, argument2, argument3, argument4, argument5, argument6}) {
        if (!argument)
            break;
        args.push_back(ComArg::ByRef(argument));
    }
    return Control.CallTextMethod("Run", args);
}

// Calling this without a value switches the control back to JScript. To read the language without
// changing it, pass a number such as 2.
Text ScriptHost::Language(std::optional<int> which) {
    int value = which.value_or(0);
    if (value == 0)
        Control.WriteProperty("Language", Variant::FromText("JScript"));
    else if (value == 1)
        Control.WriteProperty("Language", Variant::FromText("vbs"));
    return Control.ReadTextProperty("Language");
}

// Unlike State, this writes even when no value is given: Timeout() stores -1 and then reads the
// property back.
int ScriptHost::Timeout(std::optional<int> value) {
    Control.WriteProperty("Timeout", Variant::Int(value.value_or(-1)));
    return ReadInteger("Timeout");
}

int ScriptHost::State(std::optional<int> value) {
    if (value)
        Control.WriteProperty("State", Variant::Int(*value));
    return ReadInteger("State");
}

bool ScriptHost::AllowUI(std::optional<bool> value) {
    if (value)
        Control.WriteProperty("AllowUI", Variant::Bool(*value));
    return Control.ReadBoolProperty("AllowUI");
}

int ScriptHost::SitehWnd(std::optional<int> handle) {
    if (handle)
        Control.WriteProperty("SitehWnd", Variant::Int(*handle));
    return ReadInteger("SitehWnd");
}

void ScriptHost::AddCode(Text& code) {
    Control.CallNumberMethod("AddCode", {ComArg::ByRef(&code)});
}

void ScriptHost::DoNothing() {}

// The property arrives as a number and loses any fraction.
int ScriptHost::ReadInteger(const char* property) {
    return TruncateToInteger(Control.ReadNumberProperty(property));
}
