#pragma once
// Saves the contents of a report-view list as a spreadsheet file.

#include "platform/core/text.h"

// Writes the list's columns and items into `fileName` as an HTML sheet in GBK: the header row of
// column captions when `headerFlag` is 1, then one row per item. The file is written under a
// temporary name and put in place only when complete. 1 when it is in place; 0 when the list has
// neither columns nor items, a query of the list fails, or the file cannot be written whole (the
// file that was there before then stays as it was).
int ExportListView(int listWindow, const Text& fileName, int headerFlag = 0);
