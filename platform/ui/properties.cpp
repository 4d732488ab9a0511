/*
 * Converts a stored property value to the type the caller asks for; an empty value reads as 0,
 * false or empty text.
 */
#include "platform/ui/properties.h"

int PropertyValue::ToInt() const {
    if (auto* v = std::get_if<int>(&value_))
        return *v;
    if (auto* v = std::get_if<bool>(&value_))
        return *v ? 1 : 0;
    if (auto* v = std::get_if<Text>(&value_))
        return ::ToInteger(*v);
    return 0;
}

bool PropertyValue::ToBool() const {
    // Text is true only when ToInteger gives it a non-zero number.
    return ToInt() != 0;
}

Text PropertyValue::ToText() const {
    if (auto* v = std::get_if<Text>(&value_))
        return *v;
    if (auto* v = std::get_if<int>(&value_))
        return std::to_string(*v);
    if (auto* v = std::get_if<bool>(&value_))
        return *v ? "真" : "假";
    return {};
}
