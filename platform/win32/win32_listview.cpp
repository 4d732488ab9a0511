#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/codepage.h"
#include "platform/ui/handles.h"
#include "platform/win32/win32_listview.h"

namespace {

// Copies the text into the caller's buffer as the system control does: at most capacity - 1
// bytes, even when that splits a double-byte character, then a zero byte.
void CopyText(const QString& text, char* buffer, int capacity) {
    if (!buffer || capacity <= 0)
        return;
    std::u16string_view units(reinterpret_cast<const char16_t*>(text.utf16()),
                              static_cast<std::size_t>(text.size()));
    std::size_t n = WideToAnsiBytes(units, buffer, static_cast<std::size_t>(capacity - 1));
    buffer[n] = '\0';
}

// An item's text as QTreeWidgetItem::text gives it, read in place rather than copied out of the
// value first.
void CopyItemText(const QTreeWidgetItem* item, int column, char* buffer, int capacity) {
    QVariant value = item->data(column, Qt::DisplayRole);
    if (value.metaType() == QMetaType::fromType<QString>())
        CopyText(*static_cast<const QString*>(value.constData()), buffer, capacity);
    else
        CopyText(value.toString(), buffer, capacity);
}

std::intptr_t GetColumn(QTreeWidget* list, std::intptr_t column, LVCOLUMNA* record) {
    if (!record || column < 0 || column >= list->columnCount())
        return 0;
    if (record->mask & LVCF_TEXT)
        CopyItemText(list->headerItem(), static_cast<int>(column), record->pszText,
                     record->cchTextMax);
    return 1;
}

std::intptr_t GetItem(QTreeWidget* list, LVITEMA* record) {
    // The top-level items are the root's children; each look-up through the list casts its model.
    QTreeWidgetItem* root = list->invisibleRootItem();
    if (!record || record->iItem < 0 || record->iItem >= root->childCount() ||
        record->iSubItem < 0 || record->iSubItem >= list->columnCount())
        return 0;
    if (record->mask & LVIF_TEXT)
        CopyItemText(root->child(record->iItem), record->iSubItem, record->pszText,
                     record->cchTextMax);
    return 1;
}

std::intptr_t ListMessage(QTreeWidget* list, unsigned message, std::intptr_t wParam,
                          std::intptr_t lParam) {
    switch (message) {
    case LVM_GETHEADER:
        return runtime::HandleOf(list->header());
    case LVM_GETITEMCOUNT:
        return list->topLevelItemCount();
    case LVM_GETCOLUMNA:
        return GetColumn(list, wParam, reinterpret_cast<LVCOLUMNA*>(lParam));
    case LVM_GETITEMA:
        return GetItem(list, reinterpret_cast<LVITEMA*>(lParam));
    default:
        return 0;
    }
}

} // namespace

std::intptr_t SendMessageA(int window, unsigned message, std::intptr_t wParam,
                           std::intptr_t lParam) {
    QWidget* widget = runtime::WidgetOfHandle(window);
    if (auto* list = qobject_cast<QTreeWidget*>(widget))
        return ListMessage(list, message, wParam, lParam);
    if (auto* header = qobject_cast<QHeaderView*>(widget))
        return message == HDM_GETITEMCOUNT ? header->count() : 0;
    return 0;
}
