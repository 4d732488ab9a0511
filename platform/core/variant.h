#pragma once
// Variant: an automation value (empty, null, boolean, 32-bit integer, double, UTF-16 string or
// object) with the standard conversions between those types.

#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/disp_status.h"
#include "platform/core/text.h"

class AutomationObject;

class Variant {
  public:
    enum class Type { Empty, Null, Bool, Int, Double, String, Object };

    Variant() = default;
    static Variant NullValue();
    static Variant Bool(bool value);
    static Variant Int(int value);
    static Variant Double(double value);
    static Variant String(std::u16string value);
    static Variant Object(std::shared_ptr<AutomationObject> object);
    // The text as a string, converted with the system ANSI code page.
    static Variant FromText(std::string_view text);

    // Clears the old value, then holds the text as a string.
    void Assign(std::string_view text);
    void Clear();
    Variant Copy() const;
    // The value converted to a string, as a Text; the empty text when it does not convert.
    Text ToText() const;

    Type type() const;
    bool IsEmpty() const { return type() == Type::Empty; }

    // The standard conversions; a value that does not convert leaves `out` alone.
    DispStatus ToWide(std::u16string& out) const;
    DispStatus ToNumber(double& out) const;
    // Doubles round half to even; values outside the 32-bit range overflow.
    DispStatus ToInt32(int& out) const;
    DispStatus ToBool(bool& out) const;
    DispStatus ToObject(std::shared_ptr<AutomationObject>& out) const;

    // The string without a copy; nullptr unless the value is a string.
    std::shared_ptr<const std::u16string> SharedString() const;

  private:
    struct Null {};
    using Value =
        std::variant<std::monostate, Null, bool, int, double, std::shared_ptr<const std::u16string>,
                     std::shared_ptr<AutomationObject>>;
    explicit Variant(Value value) : value_(std::move(value)) {}
    Value value_;
};
