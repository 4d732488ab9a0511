#pragma once
// Component properties: their indexes and the values they hold.

#include <variant>

#include "platform/core/text.h"

// Property indexes common to every component; 8 and up are the kind's own.
enum PropertyIndex : int {
    kPropLeft = 0,
    kPropTop = 1,
    kPropWidth = 2,
    kPropHeight = 3,
    kPropTag = 4,
    kPropVisible = 5,
    kPropDisabled = 6,
    kPropOwn = 8, // window caption, EditBox text, Button/Label caption, webkit address
};

// CommonDlg's own properties.
enum CommonDlgProperty : int {
    kDlgType = 8, // 0 open, 1 save
    kDlgTitle = 9,
    kDlgFileName = 10,
    kDlgFilter = 11, // "description|pattern|description|pattern..."
    kDlgInitialFilter = 12,
    kDlgInitialFolder = 13,
    kDlgDefaultExtension = 14,
};

class PropertyValue {
  public:
    PropertyValue() = default;
    PropertyValue(int v) : value_(v) {}
    PropertyValue(bool v) : value_(v) {}
    PropertyValue(Text v) : value_(std::move(v)) {}
    PropertyValue(const char* v) : value_(Text(v)) {}
    int ToInt() const;
    bool ToBool() const;
    Text ToText() const;
    bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_); }

  private:
    std::variant<std::monostate, int, bool, Text> value_;
};
