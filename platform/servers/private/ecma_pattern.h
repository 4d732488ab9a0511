#pragma once
// The translation of a pattern of the ECMAScript 3 language, as "VBScript.RegExp" reads it, into a
// PCRE2 pattern of the same meaning that leaves nothing to PCRE2's own syntax: every character is
// written as \x{...}, every class as explicit ranges, every anchor as an explicit assertion.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct PcrePattern {
    std::u16string text;
    std::size_t groups = 0;
};

// nullopt when the pattern is not one of the language. With `ignoreCase` the PCRE2 pattern is
// meant for the case-folded subject (FoldCase) and is itself compiled without PCRE2's caseless
// mode. `multiline` lets ^ and $ match at the line ends LF, CR, U+2028 and U+2029.
std::optional<PcrePattern> TranslateEcmaPattern(std::u16string_view pattern, bool ignoreCase,
                                                bool multiline);
