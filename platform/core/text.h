#pragma once
// Text and ByteSet, the runtime's two value types, and its text operations.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// An 8-bit text in code page 936; the empty string stands for the null text.
using Text = std::string;
// A counted byte buffer; the empty vector stands for the null ByteSet.
using ByteSet = std::vector<std::uint8_t>;

// All pieces joined in order.
template <typename... Pieces> Text ConcatTexts(const Pieces&... pieces) {
    Text joined;
    (joined.append(std::string_view(pieces)), ...);
    return joined;
}

// 1-based byte position of `sought` at or after `start` (below 1 counts as 1), or -1. Double-byte
// characters (lead byte 0x80 and above) are stepped over whole, so a match begins only where a
// character begins. An empty `sought` gives 1 when the text has a byte at or after `start`.
int FindTextPosition(std::string_view text, std::string_view sought, int start = 1,
                     bool caseInsensitive = false);

// The leading decimal number of the text (leading blanks and a sign allowed), 0 when there is none.
int ToInteger(std::string_view text);

// Every occurrence of `from` replaced by `to`, searched case-sensitively from the start.
Text ReplaceSubText(std::string_view text, std::string_view from, std::string_view to);

// A text of `count` spaces.
Text BlankText(int count);

// <0, 0 or >0 as `a` sorts before, with or after `b`, byte by byte.
int CompareTexts(std::string_view a, std::string_view b, bool caseSensitive = true);

// The value truncated toward zero, saturated to the 32-bit range.
int TruncateToInteger(double value);

// The bytes up to the first zero byte, or all of them.
Text ToText(const ByteSet& bytes);

// The bytes of the text, without a terminator.
ByteSet ToByteSet(std::string_view text);
