#pragma once
// The automation server "ScriptControl": runs JScript code added to it, statements, expressions
// and calls of its procedures by name.

#include <memory>

class AutomationObject;

std::shared_ptr<AutomationObject> CreateScriptControlServer();
