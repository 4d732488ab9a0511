/*
 * Answers list-view and header messages from the program's own Qt widgets. SendMessageA resolves
 * the handle to a widget and chooses by its class; the handle LVM_GETHEADER returns can be sent
 * back in with HDM_GETITEMCOUNT to count the columns. Text leaves through the buffer named in the
 * caller's record.
 */
#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>
#include <cstring>

#include "platform/codepage.h"
#include "platform/runtime.h"
#include "platform/win32_messages.h"

namespace {

// Copies the text into the caller's buffer as the system control does: at most capacity - 1
// bytes, even when that splits a double-byte character, then a zero byte.
void CopyText(const QString& text, char* buffer, int capacity) {
    if (!buffer || capacity <= 0)
        return;
    Text ansi = FromQString(text);
    // The check above keeps capacity - 1 from going negative and turning into a huge size_t. With
    // capacity 5 and 8 bytes of text, n is 4 and the zero lands in buffer[4].
    std::size_t n = std::min(ansi.size(), static_cast<std::size_t>(capacity - 1));
    std::memcpy(buffer, ansi.data(), n);
    buffer[n] = '\0';
}

std::intptr_t GetColumn(QTreeWidget* list, std::intptr_t column, LVCOLUMNA* record) {
    if (!record || column < 0 || column >= list->columnCount())
        return 0;
    if (record->mask & LVCF_TEXT)
        CopyText(list->headerItem()->text(static_cast<int>(column)), record->pszText,
                 record->cchTextMax);
    // A valid column counts as success even when the mask asks for no text; the record is then
    // left as it came.
    return 1;
}

std::intptr_t GetItem(QTreeWidget* list, LVITEMA* record) {
    if (!record || record->iItem < 0 || record->iItem >= list->topLevelItemCount() ||
        record->iSubItem < 0 || record->iSubItem >= list->columnCount())
        return 0;
    if (record->mask & LVIF_TEXT)
        CopyText(list->topLevelItem(record->iItem)->text(record->iSubItem), record->pszText,
                 record->cchTextMax);
    return 1;
}

std::intptr_t ListMessage(QTreeWidget* list, unsigned message, std::intptr_t wParam,
                          std::intptr_t lParam) {
    switch (message) {
    case LVM_GETHEADER: return runtime::HandleOf(list->header());
    case LVM_GETITEMCOUNT: return list->topLevelItemCount();
    case LVM_GETCOLUMNA: return GetColumn(list, wParam, reinterpret_cast<LVCOLUMNA*>(lParam));
    case LVM_GETITEMA: return GetItem(list, reinterpret_cast<LVITEMA*>(lParam));
    default: return 0;
    }
}

} // namespace

std::intptr_t SendMessageA(int window, unsigned message, std::intptr_t wParam, std::intptr_t lParam) {
    QWidget* widget = runtime::WidgetOfHandle(window);
    if (auto* list = qobject_cast<QTreeWidget*>(widget))
        return ListMessage(list, message, wParam, lParam);
    if (auto* header = qobject_cast<QHeaderView*>(widget))
        return message == HDM_GETITEMCOUNT ? header->count() : 0;
    // An unknown handle gives a null widget, which fails both casts and ends here.
    return 0;
}
