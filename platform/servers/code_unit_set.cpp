#include "platform/servers/private/code_unit_set.h"

#include <algorithm>

#include "platform/servers/private/ecma_case.h"

CodeUnitSet CodeUnitSet::Of(std::vector<Range> ranges) {
    CodeUnitSet set;
    for (const Range& range : ranges)
        set.Add(range.first, range.second);
    return set;
}

const CodeUnitSet& CodeUnitSet::Digits() {
    static const CodeUnitSet set = Of({{u'0', u'9'}});
    return set;
}

// Space, tab, line feed, vertical tab, form feed and carriage return, as the classic object has it.
const CodeUnitSet& CodeUnitSet::Spaces() {
    static const CodeUnitSet set = Of({{u'\t', u'\r'}, {u' ', u' '}});
    return set;
}

const CodeUnitSet& CodeUnitSet::WordUnits() {
    static const CodeUnitSet set = Of({{u'0', u'9'}, {u'A', u'Z'}, {u'_', u'_'}, {u'a', u'z'}});
    return set;
}

void CodeUnitSet::Add(char16_t first, char16_t last) {
    // Ranges that overlap or touch the new one merge into it.
    auto begin =
        std::lower_bound(ranges_.begin(), ranges_.end(), first,
                         [](const Range& r, char16_t unit) { return r.second + 1 < unit; });
    if (begin != ranges_.end() && begin->first <= first && last <= begin->second)
        return; // already held
    auto end = begin;
    while (end != ranges_.end() && end->first <= last + 1) {
        first = std::min(first, end->first);
        last = std::max(last, end->second);
        ++end;
    }
    begin = ranges_.erase(begin, end);
    ranges_.insert(begin, Range{first, last});
}

void CodeUnitSet::Add(const CodeUnitSet& other) {
    for (const Range& range : other.ranges_)
        Add(range.first, range.second);
}

CodeUnitSet CodeUnitSet::Complement() const {
    CodeUnitSet out;
    char32_t next = 0;
    for (const Range& range : ranges_) {
        if (range.first > next)
            out.ranges_.push_back(
                {static_cast<char16_t>(next), static_cast<char16_t>(range.first - 1)});
        next = range.second + 1u;
    }
    if (next <= 0xFFFF)
        out.ranges_.push_back({static_cast<char16_t>(next), u'\xFFFF'});
    return out;
}

// Units that no unit folds onto never stand in a folded text, so members of that kind may stay
// in the set; keeping them keeps the ranges few ([a-z] gives [A-Za-z], not [A-Z] plus gaps). Only
// the units that fold to another unit need a look.
CodeUnitSet CodeUnitSet::Folded() const {
    const std::vector<char16_t>& folding = UnitsThatFold();
    std::vector<char16_t> removed, added;
    for (const Range& range : ranges_) {
        auto it = std::lower_bound(folding.begin(), folding.end(), range.first);
        for (; it != folding.end() && *it <= range.second; ++it) {
            // A member that a folded text can hold stays only as the fold of some member.
            if (IsFoldedUnit(*it))
                removed.push_back(*it);
            added.push_back(FoldCase(*it));
        }
    }
    CodeUnitSet out = *this;
    for (char16_t unit : removed)
        out.Remove(unit);
    for (char16_t unit : added)
        out.Add(unit);
    return out;
}

void CodeUnitSet::Remove(char16_t unit) {
    auto it = std::lower_bound(ranges_.begin(), ranges_.end(), unit,
                               [](const Range& r, char16_t u) { return r.second < u; });
    if (it == ranges_.end() || it->first > unit)
        return;
    Range range = *it;
    it = ranges_.erase(it);
    if (unit < range.second)
        it = ranges_.insert(it, Range{static_cast<char16_t>(unit + 1), range.second});
    if (range.first < unit)
        ranges_.insert(it, Range{range.first, static_cast<char16_t>(unit - 1)});
}
