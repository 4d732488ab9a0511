#include "platform/servers/private/ecma_pattern.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/servers/private/code_unit_set.h"
#include "platform/servers/private/ecma_case.h"
#include "platform/servers/private/pcre_syntax.h"

namespace {

// Deeper nesting is refused rather than risking the parser's own stack.
constexpr int kMaxNesting = 200;
// Repeat counts beyond PCRE2's own bound fail there; saturating keeps the arithmetic sound.
constexpr std::uint32_t kCountCeiling = 1'000'000'000;

const std::u16string kLineEnds = u"\\x{a}\\x{d}\\x{2028}\\x{2029}";
const std::u16string kWord = u"[0-9A-Z_a-z]";

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
bool IsOctal(char16_t c) {
    return c >= u'0' && c <= u'7';
}
bool IsAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

int HexValue(char16_t c) {
    if (IsDigit(c))
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// \b reaches here only inside a class, where it is the backspace.
constexpr std::pair<char16_t, char16_t> kControlEscapes[] = {
    {u'f', u'\f'}, {u'n', u'\n'}, {u'r', u'\r'}, {u't', u'\t'}, {u'v', u'\v'}, {u'b', u'\b'},
};

// The set of \d, \s or \w for either case of the letter; nullptr for any other unit.
const CodeUnitSet* ClassEscape(char16_t c) {
    switch (c | 0x20) {
    case u'd':
        return &CodeUnitSet::Digits();
    case u's':
        return &CodeUnitSet::Spaces();
    case u'w':
        return &CodeUnitSet::WordUnits();
    }
    return nullptr;
}

// One class atom: a single code unit, or the set of a class escape (\d, \s, \w and their
// complements), which cannot end a range.
struct ClassAtom {
    CodeUnitSet set;
    bool single = false;
    char16_t unit = 0;
};

class Translator {
  public:
    Translator(std::u16string_view pattern, bool ignoreCase, bool multiline)
        : p_(pattern), ignoreCase_(ignoreCase), multiline_(multiline) {}

    std::optional<PcrePattern> Run() {
        std::u16string out;
        // A ")" that closes nothing stops the top level before the end.
        if (!Disjunction(out) || !AtEnd())
            return std::nullopt;
        return PcrePattern{std::move(out), groups_};
    }

  private:
    bool AtEnd(std::size_t ahead = 0) const { return pos_ + ahead >= p_.size(); }
    bool Is(char16_t c, std::size_t ahead = 0) const {
        return !AtEnd(ahead) && p_[pos_ + ahead] == c;
    }

    bool Disjunction(std::u16string& out) {
        if (++depth_ > kMaxNesting)
            return false;
        for (;;) {
            while (!AtEnd() && !Is(u'|') && !Is(u')'))
                if (!Term(out))
                    return false;
            if (!Is(u'|'))
                break;
            ++pos_;
            out += u'|';
        }
        --depth_;
        return true;
    }

    bool Term(std::u16string& out) {
        if (std::optional<std::u16string> assertion = Assertion()) {
            out += *assertion;
            // ^, $, \b and \B take no quantifier.
            return !QuantifierAhead();
        }
        std::u16string atom;
        bool lookahead = false;
        char16_t c = p_[pos_];
        switch (c) {
        case u'(':
            if (!Group(atom, lookahead))
                return false;
            break;
        case u'[':
            if (!Class(atom))
                return false;
            break;
        case u'.':
            ++pos_;
            atom = u"[^\\x{a}]";
            break;
        case u'\\':
            if (!AtomEscape(atom))
                return false;
            break;
        case u'*':
        case u'+':
        case u'?':
            return false; // nothing to repeat
        default:
            // "{" that does not make a quantifier, "}" and "]" stand for themselves.
            if (c == u'{' && QuantifierAhead())
                return false;
            ++pos_;
            AppendLiteral(atom, c);
        }
        PcreRepeat quantifier;
        if (!QuantifierAhead()) {
            out += atom;
            return true;
        }
        if (!ReadQuantifier(quantifier) || QuantifierAhead())
            return false; // min above max, or a quantifier on a quantifier
        if (lookahead) {
            // A lookahead consumes nothing: repeats beyond the first add nothing, and an
            // optional one is dropped as every iteration that matches empty is.
            out += quantifier.min == 0 ? u"(?:" + atom + u"){0}" : atom;
            return true;
        }
        out += atom;
        AppendPcreRepeat(out, quantifier);
        return true;
    }

    std::optional<std::u16string> Assertion() {
        char16_t c = p_[pos_];
        if (c == u'^' || c == u'$') {
            ++pos_;
            if (!multiline_)
                return c == u'^' ? u"\\A" : u"\\z";
            return (c == u'^' ? u"(?<![^" : u"(?![^") + kLineEnds + u"])";
        }
        if (c != u'\\' || !(Is(u'b', 1) || Is(u'B', 1)))
            return std::nullopt;
        bool boundary = Is(u'b', 1);
        pos_ += 2;
        // \b: a word unit on exactly one side; \B: on both sides or on neither.
        const std::u16string before = u"(?<=" + kWord + u")", notBefore = u"(?<!" + kWord + u")";
        const std::u16string next = u"(?=" + kWord + u")", notNext = u"(?!" + kWord + u")";
        return boundary ? u"(?:" + before + notNext + u"|" + notBefore + next + u")"
                        : u"(?:" + before + next + u"|" + notBefore + notNext + u")";
    }

    bool Group(std::u16string& out, bool& lookahead) {
        ++pos_;
        std::size_t number = 0;
        if (Is(u'?')) {
            // Only (?: (?= and (?! exist; every other (? form is refused.
            if (Is(u':', 1))
                out = u"(?:";
            else if (Is(u'=', 1) || Is(u'!', 1))
                out = Is(u'=', 1) ? u"(?=" : u"(?!";
            else
                return false;
            lookahead = !Is(u':', 1);
            pos_ += 2;
        } else {
            number = ++groups_;
            open_.push_back(number);
            out = u"(";
        }
        if (!Disjunction(out) || !Is(u')'))
            return false;
        ++pos_;
        out += u')';
        if (number != 0)
            open_.pop_back();
        return true;
    }

    bool AtomEscape(std::u16string& out) {
        ++pos_;
        if (AtEnd())
            return false;
        char16_t c = p_[pos_];
        if (c >= u'1' && c <= u'9') {
            // The longest run of digits naming a group that opens before it is a back reference.
            std::size_t length = 0;
            std::size_t value = 0;
            for (std::size_t n = 1, v = 0; !AtEnd(n - 1) && IsDigit(p_[pos_ + n - 1]); ++n) {
                v = v * 10 + (p_[pos_ + n - 1] - u'0');
                if (v > groups_)
                    break;
                length = n;
                value = v;
            }
            if (length > 0) {
                pos_ += length;
                AppendBackReference(out, value);
                return true;
            }
        }
        ClassAtom atom;
        Escape(atom);
        if (atom.single)
            AppendLiteral(out, atom.unit);
        else
            AppendSet(out, atom.set, false);
        return true;
    }

    // What follows a backslash (already passed, with a unit left), but a back reference and,
    // outside a class, \b and \B.
    void Escape(ClassAtom& atom) {
        char16_t c = p_[pos_++];
        atom.single = true;
        atom.unit = c;
        for (auto [letter, unit] : kControlEscapes)
            if (c == letter) {
                atom.unit = unit;
                return;
            }
        if (const CodeUnitSet* set = ClassEscape(c)) {
            // The capital letter stands for the complement.
            atom.single = false;
            atom.set = c < u'a' ? set->Complement() : *set;
        } else if (c == u'c') {
            // A control letter; after \c anything else leaves the "c" itself.
            if (!AtEnd() && IsAsciiLetter(p_[pos_]))
                atom.unit = p_[pos_++] % 32;
        } else if (c == u'x' || c == u'u') {
            // Exactly two or four hexadecimal digits; without them the letter itself.
            HexEscape(atom, c == u'x' ? 2 : 4);
        } else if (IsOctal(c)) {
            // Up to three octal digits, as long as the value stays within \377.
            std::uint32_t value = c - u'0';
            for (int digits = 1; digits < 3 && !AtEnd() && IsOctal(p_[pos_]); ++digits) {
                std::uint32_t next = value * 8 + (p_[pos_] - u'0');
                if (next > 0377)
                    break;
                value = next;
                ++pos_;
            }
            atom.unit = static_cast<char16_t>(value);
        }
        // Any other escaped unit, "8" and "9" among them, stands for itself.
    }

    void HexEscape(ClassAtom& atom, int digits) {
        std::uint32_t value = 0;
        for (int i = 0; i < digits; ++i) {
            int digit = AtEnd(i) ? -1 : HexValue(p_[pos_ + i]);
            if (digit < 0)
                return;
            value = value * 16 + static_cast<std::uint32_t>(digit);
        }
        pos_ += digits;
        atom.unit = static_cast<char16_t>(value);
    }

    bool Class(std::u16string& out) {
        ++pos_;
        bool negated = Is(u'^');
        if (negated)
            ++pos_;
        CodeUnitSet set;
        for (;;) {
            if (AtEnd())
                return false;
            if (Is(u']'))
                break;
            ClassAtom first;
            if (!ReadClassAtom(first))
                return false;
            if (!Is(u'-') || AtEnd(1) || Is(u']', 1)) {
                AddAtom(set, first);
                continue;
            }
            ++pos_;
            ClassAtom last;
            if (!ReadClassAtom(last))
                return false;
            if (first.single && last.single) {
                if (first.unit > last.unit)
                    return false;
                set.Add(first.unit, last.unit);
            } else {
                // A class escape at either end makes no range: the "-" is itself.
                AddAtom(set, first);
                set.Add(u'-');
                AddAtom(set, last);
            }
        }
        ++pos_;
        AppendSet(out, set, negated);
        return true;
    }

    bool ReadClassAtom(ClassAtom& atom) {
        if (!Is(u'\\')) {
            atom.single = true;
            atom.unit = p_[pos_++];
            return true;
        }
        ++pos_;
        if (AtEnd())
            return false;
        Escape(atom);
        return true;
    }

    static void AddAtom(CodeUnitSet& set, const ClassAtom& atom) {
        if (atom.single)
            set.Add(atom.unit);
        else
            set.Add(atom.set);
    }

    void AppendLiteral(std::u16string& out, char16_t unit) const {
        AppendPcreUnit(out, ignoreCase_ ? FoldCase(unit) : unit);
    }

    void AppendSet(std::u16string& out, const CodeUnitSet& members, bool negated) const {
        CodeUnitSet set = ignoreCase_ ? members.Folded() : members;
        AppendPcreSet(out, negated ? set.Complement() : set);
    }

    void AppendBackReference(std::u16string& out, std::size_t group) const {
        for (std::size_t open : open_)
            if (open == group) {
                // Inside its own group the reference has nothing yet: it matches the empty text.
                out += u"(?:)";
                return;
            }
        // Wrapped: PCRE2 fails a repeated bare reference to an unset group instead of matching
        // the empty text.
        out += u"(?:\\g{";
        AppendPcreNumber(out, static_cast<std::uint32_t>(group));
        out += u"})";
    }

    // The length of a {n}, {n,} or {n,m} at `at`, or 0 when none stands there.
    std::size_t Braces(std::size_t at, PcreRepeat& quantifier) const {
        std::size_t i = at + 1;
        auto number = [&](std::uint32_t& value) {
            std::size_t start = i;
            std::uint64_t v = 0;
            for (; i < p_.size() && IsDigit(p_[i]); ++i)
                v = std::min<std::uint64_t>(v * 10 + (p_[i] - u'0'), kCountCeiling);
            value = static_cast<std::uint32_t>(v);
            return i > start;
        };
        if (!number(quantifier.min))
            return 0;
        quantifier.max = quantifier.min;
        if (i < p_.size() && p_[i] == u',') {
            ++i;
            if (!number(quantifier.max))
                quantifier.max = PcreRepeat::kUnbounded;
        }
        if (i >= p_.size() || p_[i] != u'}')
            return 0;
        return i + 1 - at;
    }

    bool QuantifierAhead() const {
        if (Is(u'*') || Is(u'+') || Is(u'?'))
            return true;
        PcreRepeat unused;
        return Is(u'{') && Braces(pos_, unused) > 0;
    }

    // Reads the quantifier that QuantifierAhead found; false when its minimum exceeds its maximum.
    bool ReadQuantifier(PcreRepeat& quantifier) {
        char16_t c = p_[pos_];
        if (c == u'{') {
            pos_ += Braces(pos_, quantifier);
        } else {
            ++pos_;
            quantifier.min = c == u'+' ? 1 : 0;
            quantifier.max = c == u'?' ? 1 : PcreRepeat::kUnbounded;
        }
        if (Is(u'?')) {
            quantifier.lazy = true;
            ++pos_;
        }
        return quantifier.min <= quantifier.max;
    }

    std::u16string_view p_;
    std::size_t pos_ = 0;
    bool ignoreCase_;
    bool multiline_;
    std::size_t groups_ = 0;
    std::vector<std::size_t> open_; // the groups whose ")" is still to come
    int depth_ = 0;
};

} // namespace

std::optional<PcrePattern> TranslateEcmaPattern(std::u16string_view pattern, bool ignoreCase,
                                                bool multiline) {
    return Translator(pattern, ignoreCase, multiline).Run();
}
