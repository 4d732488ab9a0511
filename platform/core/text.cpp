/*
 * Supplies text operations in which only ASCII letters have case. FindTextPosition walks the text
 * by whole characters, taking a byte of 0x80 or above as the first of two, and is the search
 * behind ReplaceSubText; CompareTexts goes plainly byte by byte. Conversions to int saturate at
 * its limits instead of wrapping. No state is kept between calls.
 */
#include "platform/core/text.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>

namespace {

bool IsLeadByte(unsigned char c) {
    return c >= 0x80;
}

unsigned char FoldCase(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

// Compares byte by byte; only ASCII letters fold, so double-byte characters compare exactly.
bool MatchesAt(std::string_view text, std::size_t at, std::string_view sought, bool fold) {
    // The subtraction is unsigned, so `at` must not exceed the text's size; the search loop sees
    // to that.
    if (text.size() - at < sought.size())
        return false;
    for (std::size_t i = 0; i < sought.size(); ++i) {
        auto a = static_cast<unsigned char>(text[at + i]);
        auto b = static_cast<unsigned char>(sought[i]);
        if (fold ? FoldCase(a) != FoldCase(b) : a != b)
            return false;
    }
    return true;
}

} // namespace

int FindTextPosition(std::string_view text, std::string_view sought, int start,
                     bool caseInsensitive) {
    std::size_t at = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
    if (at >= text.size())
        return -1;
    if (sought.empty())
        return 1;
    // Character boundaries are counted from the start of the text, not from `start`.
    std::size_t pos = 0;
    // When `start` falls inside a character, this stops just past it: for the bytes B0 A1 78 and a
    // start of 2, `pos` goes from 0 to 2 and the search begins at the third byte.
    while (pos < at)
        pos += IsLeadByte(static_cast<unsigned char>(text[pos])) ? 2 : 1;
    while (pos < text.size()) {
        if (MatchesAt(text, pos, sought, caseInsensitive))
            return static_cast<int>(pos) + 1;
        pos += IsLeadByte(static_cast<unsigned char>(text[pos])) ? 2 : 1;
    }
    return -1;
}

int ToInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Stopping here keeps long digit runs from overflowing: "99999999999" stops at 9999999999
        // and is clamped to 2147483647.
        if (value > static_cast<long long>(INT_MAX) + 1)
            break;
    }
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

Text ReplaceSubText(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty())
        return Text(text);
    Text result;
    std::size_t done = 0;
    for (;;) {
        // Resuming after the match leaves inserted text unsearched and keeps matches from
        // overlapping: replacing "aa" with "b" in "aaa" gives "ba".
        int found = FindTextPosition(text, from, static_cast<int>(done) + 1);
        if (found < 0)
            break;
        auto at = static_cast<std::size_t>(found - 1);
        result.append(text.substr(done, at - done)).append(to);
        done = at + from.size();
    }
    return result.append(text.substr(std::min(done, text.size())));
}

Text BlankText(int count) {
    return Text(static_cast<std::size_t>(std::max(count, 0)), ' ');
}

int CompareTexts(std::string_view a, std::string_view b, bool caseSensitive) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto x = static_cast<unsigned char>(a[i]);
        auto y = static_cast<unsigned char>(b[i]);
        if (!caseSensitive) {
            // Folding to lower case also moves letters past the signs between the two cases: "B"
            // sorts before "_" with case, after it without.
            x = FoldCase(x);
            y = FoldCase(y);
        }
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int TruncateToInteger(double value) {
    if (std::isnan(value))
        return 0;
    double t = std::trunc(value);
    // The limits are tested before the cast, since casting a double outside the int range is
    // undefined.
    if (t >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (t <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(t);
}

Text ToText(const ByteSet& bytes) {
    auto end = std::find(bytes.begin(), bytes.end(), 0);
    return Text(bytes.begin(), end);
}

ByteSet ToByteSet(std::string_view text) {
    return ByteSet(text.begin(), text.end());
}
