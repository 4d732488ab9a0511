#pragma once
// The spelling of pieces of a PCRE2 pattern: code units, sets of units, repeats and group numbers.

#include <cstdint>
#include <string>

#include "platform/servers/private/code_unit_set.h"

struct PcreRepeat {
    static constexpr std::uint32_t kUnbounded = UINT32_MAX;
    std::uint32_t min = 0;
    std::uint32_t max = kUnbounded;
    bool lazy = false;
};

void AppendPcreNumber(std::u16string& out, std::uint32_t value);
// \x{...}: the unit itself, whatever it is.
void AppendPcreUnit(std::u16string& out, char16_t unit);
// One item that matches one unit of the set: (?!) for the empty set, a unit alone, or a class.
void AppendPcreSet(std::u16string& out, const CodeUnitSet& set);
void AppendPcreRepeat(std::u16string& out, const PcreRepeat& repeat);
