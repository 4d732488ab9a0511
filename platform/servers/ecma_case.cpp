/*
 * Folds UTF-16 code units to upper case, one unit to one unit so that offsets survive, through a
 * table built once on first use.
 */
#include "platform/servers/private/ecma_case.h"

#include <QString>
#include <array>
#include <bitset>

namespace {

constexpr std::size_t kUnits = 0x10000;

struct FoldTable {
    std::array<char16_t, kUnits> folded{};
    std::bitset<kUnits> isFolded;
    std::vector<char16_t> changing;

    FoldTable() {
        for (std::size_t unit = 0; unit < kUnits; ++unit) {
            // The full upper-case mapping: a unit whose upper case is longer (ß, ŉ) keeps itself.
            QString upper = QString(QChar(static_cast<char16_t>(unit))).toUpper();
            char16_t to = static_cast<char16_t>(unit);
            // A unit above ASCII never folds into ASCII: ſ (U+017F), whose upper case is S, keeps
            // itself.
            if (upper.size() == 1 && !(unit >= 0x80 && upper[0].unicode() < 0x80))
                to = upper[0].unicode();
            folded[unit] = to;
            // Marks results, not inputs: both "A" and "a" mark "A", while "a" stays unmarked.
            isFolded.set(to);
            // Ascending order comes from the loop; the binary search in CodeUnitSet::Folded relies
            // on it.
            if (to != unit)
                changing.push_back(static_cast<char16_t>(unit));
        }
    }
};

const FoldTable& Table() {
    static const FoldTable table;
    return table;
}

} // namespace

char16_t FoldCase(char16_t unit) {
    return Table().folded[unit];
}

bool IsFoldedUnit(char16_t unit) {
    return Table().isFolded.test(unit);
}

std::u16string FoldCase(std::u16string_view text) {
    const FoldTable& table = Table();
    std::u16string out(text.size(), u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = table.folded[text[i]];
    return out;
}

const std::vector<char16_t>& UnitsThatFold() {
    return Table().changing;
}
