/*
 * Spells numbers, code units, sets of units and repeat counts as PCRE2 pattern text, appended to a
 * string the caller owns. A set is written through the same unit speller as a lone unit, both ends
 * of a range included, so its members cannot be read as pattern syntax. No state is kept between
 * calls.
 */
#include "platform/servers/private/pcre_syntax.h"

namespace {

void AppendRanges(std::u16string& out, const CodeUnitSet& set) {
    for (const CodeUnitSet::Range& range : set.Ranges()) {
        AppendPcreUnit(out, range.first);
        if (range.second != range.first) {
            out += u'-';
            AppendPcreUnit(out, range.second);
        }
    }
}

} // namespace

void AppendPcreNumber(std::u16string& out, std::uint32_t value) {
    for (char c : std::to_string(value))
        out += static_cast<char16_t>(c);
}

void AppendPcreUnit(std::u16string& out, char16_t unit) {
    static const char16_t kHex[] = u"0123456789abcdef";
    out += u"\\x{";
    bool started = false;
    // Goes from the highest hex digit to the lowest and drops leading zeros: 0x0041 gives \x{41}.
    // The last digit is written even when it is zero, so unit 0 gives \x{0}.
    for (int shift = 12; shift >= 0; shift -= 4) {
        int digit = (unit >> shift) & 0xF;
        if (digit != 0 || started || shift == 0) {
            out += kHex[digit];
            started = true;
        }
    }
    out += u'}';
}

void AppendPcreSet(std::u16string& out, const CodeUnitSet& set) {
    if (set.Empty()) {
        out += u"(?!)";
        return;
    }
    const auto& ranges = set.Ranges();
    if (ranges.size() == 1 && ranges[0].first == ranges[0].second) {
        AppendPcreUnit(out, ranges[0].first);
        return;
    }
    // The shorter spelling; [^"] also lets PCRE2 take its fast path for one excluded unit.
    CodeUnitSet complement = set.Complement();
    // A set of all units has an empty complement and must keep its own range, since PCRE2 reads a
    // ] right after [^ as a member. All units but 0x22 are two ranges against one, so they become
    // [^\x{22}].
    bool byComplement = !complement.Empty() && complement.Ranges().size() < ranges.size();
    out += byComplement ? u"[^" : u"[";
    AppendRanges(out, byComplement ? complement : set);
    out += u']';
}

void AppendPcreRepeat(std::u16string& out, const PcreRepeat& repeat) {
    const std::uint32_t min = repeat.min, max = repeat.max;
    if (min == 0 && max == PcreRepeat::kUnbounded) {
        out += u'*';
    } else if (min == 1 && max == PcreRepeat::kUnbounded) {
        out += u'+';
    } else if (min == 0 && max == 1) {
        out += u'?';
    } else {
        out += u'{';
        AppendPcreNumber(out, min);
        // Equal bounds give {3}, an open upper bound {3,} and other pairs {2,5}.
        if (max != min) {
            out += u',';
            if (max != PcreRepeat::kUnbounded)
                AppendPcreNumber(out, max);
        }
        out += u'}';
    }
    if (repeat.lazy)
        out += u'?';
}
