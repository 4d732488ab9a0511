#pragma once
// An ECMAScript engine (Duktape underneath) with one global context: code runs in it, global
// functions are called by name, values cross as Variants.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/disp_status.h"
#include "platform/core/variant.h"

class ScriptEngine {
  public:
    ScriptEngine();
    ~ScriptEngine();
    ScriptEngine(const ScriptEngine&) = delete;
    ScriptEngine& operator=(const ScriptEngine&) = delete;

    // False when the engine could not be started.
    bool valid() const;
    // Runs code in the global context; `result` is the value of its last statement. A script
    // error gives Exception.
    DispStatus Evaluate(std::u16string_view code, Variant& result);
    // Calls the global function `name`; Exception when there is none or it throws, TypeMismatch
    // for an argument the engine cannot take (an object).
    DispStatus Call(std::u16string_view name, const std::vector<Variant>& args, Variant& result);

  private:
    struct Heap;
    std::unique_ptr<Heap> heap_;
};
