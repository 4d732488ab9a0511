#pragma once
// The automation server "VBScript.RegExp": a regular-expression object whose "Execute" gives a
// collection of matches, each with its groups ("SubMatches").

#include <memory>

class AutomationObject;

std::shared_ptr<AutomationObject> CreateRegExpServer();
