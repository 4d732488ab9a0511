/*
 * Works on the rows of a loaded list view, looked up afresh by name on each call. Every operation
 * goes through ListViewWidget and has a plain failure result when that finds no list.
 */
#include "platform/ui/list_view.h"

#include <QTreeWidget>

#include "platform/core/qt_text.h"
#include "platform/ui/loaded_windows.h"

namespace ListView {

int InsertItem(const ComponentRef& ref, int position, const Text& text) {
    QTreeWidget* list = runtime::ListViewWidget(ref);
    if (!list)
        return -1;
    int count = list->topLevelItemCount();
    // A position past the end appends as well: with 3 items, both -1 and 7 give 3, while 1 inserts
    // before the second item.
    int at = position < 0 || position > count ? count : position;
    auto* item = new QTreeWidgetItem;
    item->setText(0, ToQString(text));
    // The list owns the item from here on.
    list->insertTopLevelItem(at, item);
    return at;
}

bool SetItemText(const ComponentRef& ref, int row, int column, const Text& text) {
    QTreeWidget* list = runtime::ListViewWidget(ref);
    if (!list || row < 0 || row >= list->topLevelItemCount() || column < 0 ||
        column >= list->columnCount())
        return false;
    list->topLevelItem(row)->setText(column, ToQString(text));
    return true;
}

Text GetItemText(const ComponentRef& ref, int row, int column) {
    QTreeWidget* list = runtime::ListViewWidget(ref);
    if (!list || row < 0 || row >= list->topLevelItemCount() || column < 0)
        return {};
    // A column past the last needs no test, as Qt gives empty text for it.
    return FromQString(list->topLevelItem(row)->text(column));
}

int GetItemCount(const ComponentRef& ref) {
    QTreeWidget* list = runtime::ListViewWidget(ref);
    return list ? list->topLevelItemCount() : 0;
}

} // namespace ListView

namespace runtime {

QTreeWidget* ListViewWidget(const ComponentRef& ref) {
    return qobject_cast<QTreeWidget*>(ComponentObject(ref));
}

} // namespace runtime
