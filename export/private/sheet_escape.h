#pragma once
// Caption and cell texts as the sheet's HTML carries them.

#include <string_view>

#include "platform/core/text.h"

// Appends the text with "&", "<" and ">" written as entities. The sheet is labelled gb2312, and
// readers that take the label strictly garble the rest of GBK, so every character outside GB2312
// is written as a numeric character reference ("&#21894;"); the others stay as their GBK bytes.
void AppendSheetText(Text& out, std::string_view text);

// The length of the text's start that AppendSheetText appends unchanged; the whole length when
// the text needs nothing written otherwise.
std::size_t SheetTextPlainLength(std::string_view text);
