#pragma once
// The fixed parts of an exported sheet: an HTML document with spreadsheet mark-up, in GBK.

#include <string_view>

// The document element, the head with its style rules, the body and the start of the table with
// two column definitions; its last line ends in CR LF.
extern const std::string_view SheetHead;
// One line inside the table, in no row: where more software is to be had.
extern const std::string_view SheetFooter;
// A hidden spacer row, then the ends of the table, the body and the document; ends in CR LF.
extern const std::string_view SheetTail;
