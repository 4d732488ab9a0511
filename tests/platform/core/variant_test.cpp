// Variants: the standard conversions to text and to numbers.

#include <gtest/gtest.h>

#include "platform/core/variant.h"

struct TextCase {
    Variant value;
    const char* text;
};

TEST(Variant, ConvertsToTextByTheStandardRules) {
    const TextCase cases[] = {
        {Variant(), ""},
        {Variant::NullValue(), ""},
        {Variant::Bool(true), "True"},
        {Variant::Int(-42), "-42"},
        {Variant::Double(2.9), "2.9"},
        {Variant::Double(1e20), "1E+20"},
        {Variant::FromText("地图 map"), "地图 map"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(c.value.ToText(), c.text);
}

// The one status is expected from both conversions. The integer column rounds halves to the even
// neighbour: -2.5 gives -2 and 3.5 gives 4, while 2.9 simply rounds up to 3.
struct NumberCase {
    Variant value;
    DispStatus status;
    double number;
    int integer;
};

TEST(Variant, ConvertsToNumbers) {
    const NumberCase cases[] = {
        {Variant::FromText(" 2.9 "), DispStatus::Ok, 2.9, 3},
        {Variant::FromText("-2.5"), DispStatus::Ok, -2.5, -2},
        {Variant::Double(3.5), DispStatus::Ok, 3.5, 4},
        {Variant::Bool(true), DispStatus::Ok, -1, -1},
        {Variant(), DispStatus::Ok, 0, 0},
        {Variant::FromText("abc"), DispStatus::TypeMismatch, 0, 0},
        {Variant::FromText("inf"), DispStatus::TypeMismatch, 0, 0},
        {Variant::NullValue(), DispStatus::TypeMismatch, 0, 0},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.value.ToText());
        // Both outputs start at 0, and the rows that fail expect 0, so a failed conversion must
        // not leave a partial value behind.
        double number = 0;
        int integer = 0;
        EXPECT_EQ(c.value.ToNumber(number), c.status);
        EXPECT_EQ(c.value.ToInt32(integer), c.status);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(integer, c.integer);
    }
    // 3e9 is a valid double but lies above the 32-bit maximum of 2147483647. It stands outside the
    // table because its two conversions do not share one status.
    int integer = 0;
    EXPECT_EQ(Variant::Double(3e9).ToInt32(integer), DispStatus::Overflow);
}
