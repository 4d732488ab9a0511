#pragma once
// The items of a loaded report list.

#include "platform/core/text.h"
#include "platform/ui/component_ref.h"

class QTreeWidget;

namespace ListView {
// Appends (position < 0) or inserts an item; its index, or -1.
int InsertItem(const ComponentRef& list, int position = -1, const Text& text = {});
bool SetItemText(const ComponentRef& list, int row, int column, const Text& text);
Text GetItemText(const ComponentRef& list, int row, int column);
int GetItemCount(const ComponentRef& list);
} // namespace ListView

namespace runtime {
// The list control of a loaded list view; nullptr when it is not loaded.
QTreeWidget* ListViewWidget(const ComponentRef& list);
} // namespace runtime
