#pragma once
// ComObject: a reference to an automation object, whose members are read, written and called
// late-bound by name through the object's type information.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/text.h"
#include "platform/core/variant.h"

class AutomationObject;

// One argument of a late-bound call: a value, or a Text variable by reference. The variable is
// read for its value and written back after a successful call only when the member declares that
// parameter as an output passed by reference.
class ComArg {
  public:
    ComArg(Variant value) : value_(std::move(value)) {}
    static ComArg ByRef(Text* variable);

    bool byRef() const { return byRef_; }
    Text* variable() const { return variable_; }
    const Variant& value() const { return value_; }

  private:
    ComArg() = default;
    Variant value_;
    Text* variable_ = nullptr;
    bool byRef_ = false;
};

using ComArgs = std::vector<ComArg>;

class ComObject {
  public:
    ComObject() = default;
    explicit ComObject(std::shared_ptr<AutomationObject> object) : object_(std::move(object)) {}

    // A new object of the server named by a ProgID or a CLSID in braces, in place of the one
    // held. On failure (unknown name, a server that cannot start, COM not initialised on the
    // thread) gives false and keeps the object held.
    bool Create(std::string_view progIdOrClsid);
    // Another reference to the same object.
    ComObject Copy() const { return *this; }
    // Gives up the reference; nothing happens when empty.
    void Release() { object_.reset(); }
    bool IsEmpty() const { return object_ == nullptr; }

    bool WriteProperty(std::string_view name, Variant value);
    Text ReadTextProperty(std::string_view name, const ComArgs& args = {});
    double ReadNumberProperty(std::string_view name, const ComArgs& args = {});
    bool ReadBoolProperty(std::string_view name, const ComArgs& args = {});
    ComObject ReadObjectProperty(std::string_view name, const ComArgs& args = {});
    Variant ReadVariantProperty(std::string_view name, const ComArgs& args = {});

    ComObject CallObjectMethod(std::string_view name, const ComArgs& args = {});
    Text CallTextMethod(std::string_view name, const ComArgs& args = {});
    double CallNumberMethod(std::string_view name, const ComArgs& args = {});

    // The outcome of the latest late-bound call made on the calling thread, through any object:
    // "" after success, else the cause. Create, Copy and Release leave it alone.
    static Text LastErrorText();

    const std::shared_ptr<AutomationObject>& object() const { return object_; }

  private:
    std::shared_ptr<AutomationObject> object_;
};
