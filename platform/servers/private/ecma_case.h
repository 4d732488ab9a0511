#pragma once
// Case folding of ECMAScript 3 patterns that ignore case. Two code units match when they fold to
// the same unit: a unit folds to its upper case when that is a single unit and does not take a
// unit beyond ASCII onto ASCII; otherwise it folds to itself.

#include <string>
#include <string_view>
#include <vector>

char16_t FoldCase(char16_t unit);
// True when some code unit folds onto `unit`, that is, when a folded text can hold it.
bool IsFoldedUnit(char16_t unit);
std::u16string FoldCase(std::u16string_view text);
// The units that fold to another unit, in ascending order; every other unit folds to itself.
const std::vector<char16_t>& UnitsThatFold();
