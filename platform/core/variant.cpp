/*
 * Holds one automation value at a time and converts it to text, number, boolean or object on
 * request. Strings are kept as shared, immutable UTF-16, and FromText and ToText cross to and from
 * the program's code-page texts. ToInt32 and ToBool take their own type directly and otherwise
 * build on ToNumber, so its treatment of Empty, Null and objects holds for them too. The
 * conversions that return a DispStatus write their output only when they return Ok.
 */
#include "platform/core/variant.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/core/codepage.h"

namespace {

std::u16string Widen(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// Numbers written as text: optional blanks and sign, decimal digits with an optional fraction and
// exponent. Anything else, infinities and NaN included, does not convert.
bool ParseNumber(std::u16string_view units, double& out) {
    std::string ascii;
    for (char16_t c : units) {
        if (c >= 0x80)
            return false;
        ascii.push_back(static_cast<char>(c));
    }
    auto first = ascii.find_first_not_of(" \t");
    auto last = ascii.find_last_not_of(" \t");
    if (first == std::string::npos)
        return false;
    std::string_view body(ascii.data() + first, last - first + 1);
    bool negative = false;
    // from_chars takes no plus sign, so the sign is removed here and applied at the end: " -1.5e2
    // " is read as 150 and gives -150. The check that follows refuses a second sign, as in "+-5",
    // and the words "inf" and "nan", which from_chars would accept.
    if (body.front() == '+' || body.front() == '-') {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (body.empty() ||
        !(std::isdigit(static_cast<unsigned char>(body.front())) || body.front() == '.'))
        return false;
    double value = 0;
    auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value);
    // The number must use up the whole body: "12abc" stops after the 2 and is refused, as is a
    // value out of double's range.
    if (error != std::errc() || end != body.data() + body.size())
        return false;
    out = negative ? -value : value;
    return true;
}

bool EqualsIgnoringCase(std::u16string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i] >= u'A' && a[i] <= u'Z' ? a[i] + 32 : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? b[i] + 32 : b[i];
        if (x != static_cast<char16_t>(y))
            return false;
    }
    return true;
}

} // namespace

Variant Variant::NullValue() {
    return Variant(Value(Null{}));
}
Variant Variant::Bool(bool value) {
    return Variant(Value(value));
}
Variant Variant::Int(int value) {
    return Variant(Value(value));
}
Variant Variant::Double(double value) {
    return Variant(Value(value));
}
// The string is const behind its shared pointer, so whoever got it from SharedString never sees it
// change.
Variant Variant::String(std::u16string value) {
    return Variant(Value(std::make_shared<const std::u16string>(std::move(value))));
}
Variant Variant::Object(std::shared_ptr<AutomationObject> object) {
    return Variant(Value(std::move(object)));
}
Variant Variant::FromText(std::string_view text) {
    return String(AnsiToWide(text));
}

void Variant::Assign(std::string_view text) {
    Clear();
    *this = FromText(text);
}

void Variant::Clear() {
    value_ = std::monostate{};
}

Variant Variant::Copy() const {
    return *this;
}

// Null and Object have no text and give the empty one, just as Empty does; only ToWide's status
// tells them apart.
Text Variant::ToText() const {
    if (auto shared = SharedString())
        return WideToAnsi(*shared);
    std::u16string units;
    if (ToWide(units) != DispStatus::Ok)
        return {};
    return WideToAnsi(units);
}

// The alternatives of `value_` must stand in the same order as the enumerators of Type, since the
// index is cast directly.
Variant::Type Variant::type() const {
    return static_cast<Type>(value_.index());
}

DispStatus Variant::ToWide(std::u16string& out) const {
    switch (type()) {
    case Type::Empty:
        out.clear();
        return DispStatus::Ok;
    case Type::Bool:
        out = std::get<bool>(value_) ? u"True" : u"False";
        return DispStatus::Ok;
    case Type::Int:
        out = Widen(std::to_string(std::get<int>(value_)));
        return DispStatus::Ok;
    case Type::Double: {
        // Fifteen significant digits, as automation writes doubles.
        char buffer[32];
        // The sum 0.1 + 0.2 comes out as "0.3" and 1e15 as "1E+15"; sign and exponent included,
        // the longest result fits the buffer.
        std::snprintf(buffer, sizeof buffer, "%.15G", std::get<double>(value_));
        out = Widen(buffer);
        return DispStatus::Ok;
    }
    case Type::String:
        out = *std::get<std::shared_ptr<const std::u16string>>(value_);
        return DispStatus::Ok;
    case Type::Null:
    case Type::Object:
        break;
    }
    return DispStatus::TypeMismatch;
}

DispStatus Variant::ToNumber(double& out) const {
    switch (type()) {
    case Type::Empty:
        out = 0;
        return DispStatus::Ok;
    case Type::Bool:
        // True counts as -1, automation's boolean with all bits set, so ToInt32 gives -1 for it as
        // well.
        out = std::get<bool>(value_) ? -1 : 0;
        return DispStatus::Ok;
    case Type::Int:
        out = std::get<int>(value_);
        return DispStatus::Ok;
    case Type::Double:
        out = std::get<double>(value_);
        return DispStatus::Ok;
    case Type::String:
        return ParseNumber(*std::get<std::shared_ptr<const std::u16string>>(value_), out)
                   ? DispStatus::Ok
                   : DispStatus::TypeMismatch;
    case Type::Null:
    case Type::Object:
        break;
    }
    return DispStatus::TypeMismatch;
}

DispStatus Variant::ToInt32(int& out) const {
    if (type() == Type::Int) {
        out = std::get<int>(value_);
        return DispStatus::Ok;
    }
    double number = 0;
    if (DispStatus status = ToNumber(number); status != DispStatus::Ok)
        return status;
    double rounded = std::nearbyint(number); // the default rounding mode rounds half to even
    // By now 2.5 has become 2 and 3.5 has become 4. Testing after rounding makes 2147483647.5
    // overflow, and the negated form also catches NaN, for which both comparisons are false.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        return DispStatus::Overflow;
    out = static_cast<int>(rounded);
    return DispStatus::Ok;
}

DispStatus Variant::ToBool(bool& out) const {
    if (type() == Type::Bool) {
        out = std::get<bool>(value_);
        return DispStatus::Ok;
    }
    // The two words are tried first because ToNumber refuses them; other strings must be numbers,
    // so "0" is false, "2" is true and "yes" gives TypeMismatch.
    if (type() == Type::String) {
        const auto& units = *std::get<std::shared_ptr<const std::u16string>>(value_);
        if (EqualsIgnoringCase(units, "true") || EqualsIgnoringCase(units, "false")) {
            out = EqualsIgnoringCase(units, "true");
            return DispStatus::Ok;
        }
    }
    double number = 0;
    if (DispStatus status = ToNumber(number); status != DispStatus::Ok)
        return status;
    out = number != 0;
    return DispStatus::Ok;
}

// Ok does not promise an object: a Variant made from a null pointer is still of type Object, so
// callers must test `out`.
DispStatus Variant::ToObject(std::shared_ptr<AutomationObject>& out) const {
    if (type() != Type::Object)
        return DispStatus::TypeMismatch;
    out = std::get<std::shared_ptr<AutomationObject>>(value_);
    return DispStatus::Ok;
}

// The returned pointer keeps the string alive even after this Variant is cleared or reassigned.
std::shared_ptr<const std::u16string> Variant::SharedString() const {
    if (type() != Type::String)
        return nullptr;
    return std::get<std::shared_ptr<const std::u16string>>(value_);
}
