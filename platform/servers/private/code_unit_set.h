#pragma once
// A set of UTF-16 code units, kept as sorted ranges that neither overlap nor touch.

#include <utility>
#include <vector>

class CodeUnitSet {
  public:
    using Range = std::pair<char16_t, char16_t>; // first and last unit, both included

    CodeUnitSet() = default;
    static CodeUnitSet Of(std::vector<Range> ranges);
    // The sets of the class escapes \d, \s and \w.
    static const CodeUnitSet& Digits();
    static const CodeUnitSet& Spaces();
    static const CodeUnitSet& WordUnits();

    void Add(char16_t first, char16_t last);
    void Add(char16_t unit) { Add(unit, unit); }
    void Add(const CodeUnitSet& other);
    void Remove(char16_t unit);
    CodeUnitSet Complement() const;
    // The set to test a case-folded text against: a folded unit is in it exactly when some
    // member of this set folds onto it.
    CodeUnitSet Folded() const;

    bool Empty() const { return ranges_.empty(); }
    const std::vector<Range>& Ranges() const { return ranges_; }

  private:
    std::vector<Range> ranges_;
};
