#include "export/export_list_view.h"

#include <climits>
#include <cstring>

#include "export/private/sheet_escape.h"
#include "export/private/sheet_texts.h"
#include "platform/files/file_io.h"
#include "platform/files/file_replacement.h"
#include "platform/win32/win32_listview.h"

namespace {

constexpr int kQueryBufferSize = 260;
constexpr int kModeRewrite = 4, kShareDenyNone = 1;

// Sends a text query with the record, asking again with a buffer twice as large while the text
// fills the one given, so that no text comes back cut. False when the list refuses the query.
// The text is left in the buffer, which every query blanks first as BlankText would.
template <typename Record>
bool QueryText(int list, unsigned message, std::intptr_t wParam, Record& record, Text& buffer,
               std::string_view& text) {
    for (int capacity = kQueryBufferSize;; capacity *= 2) {
        auto size = static_cast<std::size_t>(capacity);
        if (buffer.size() == size)
            std::memset(buffer.data(), ' ', size); // the storage of the last query, blank again
        else
            buffer.assign(size, ' ');
        record.pszText = buffer.data();
        record.cchTextMax = capacity;
        if (SendMessageA(list, message, wParam, reinterpret_cast<std::intptr_t>(&record)) == 0)
            return false;
        std::size_t length = strnlen(buffer.data(), size);
        if (length + 1 != size || capacity > INT_MAX / 2) {
            text = std::string_view(buffer.data(), length);
            return true;
        }
    }
}

// The file number of an open file, closed on every way out that does not close it itself.
class OpenSheetFile {
  public:
    explicit OpenSheetFile(const Text& name)
        : number_(FileOpen(name, kModeRewrite, kShareDenyNone)) {}
    ~OpenSheetFile() {
        if (number_ != 0)
            FileClose(number_);
    }
    OpenSheetFile(const OpenSheetFile&) = delete;
    OpenSheetFile& operator=(const OpenSheetFile&) = delete;

    bool IsOpen() const { return number_ != 0; }
    bool Write(std::initializer_list<std::string_view> pieces) {
        return FileWriteLines(number_, pieces);
    }
    bool Close() {
        int number = number_;
        number_ = 0;
        return FileClose(number);
    }
    int Number() const { return number_; }

  private:
    int number_;
};

} // namespace

int ExportListView(int listWindow, const Text& fileName, int headerFlag) {
    LVCOLUMNA column{};
    LVITEMA item{};
    // Reused for every query and piece: the list may be long.
    Text buffer, piece;
    std::string_view text;

    auto header = static_cast<int>(SendMessageA(listWindow, LVM_GETHEADER, 0, 0));
    auto columnCount = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
    auto itemCount = static_cast<int>(SendMessageA(listWindow, LVM_GETITEMCOUNT, 0, 0));
    if (itemCount < 1 && columnCount < 1)
        return 0;

    FileReplacement replacement(fileName);
    if (replacement.WriteName().empty())
        return 0;
    OpenSheetFile file(replacement.WriteName());
    if (!file.IsOpen())
        return 0;
    FileSeekStart(file.Number());

    // Most texts need no escape and go to the file as the list gave them.
    auto writeCell = [&](std::string_view prefix) {
        std::string_view written = text;
        if (SheetTextPlainLength(text) != text.size()) {
            piece.clear();
            AppendSheetText(piece, text);
            written = piece;
        }
        return file.Write({prefix, written, "</td>"});
    };
    if (!file.Write({SheetHead}))
        return 0;

    if (headerFlag == 1 && columnCount >= 1) {
        if (!file.Write({"<tr height=18 style='height:13.5pt'>"}))
            return 0;
        for (int c = 0; c < columnCount; ++c) {
            column.mask = LVCF_TEXT;
            if (!QueryText(listWindow, LVM_GETCOLUMNA, c, column, buffer, text) ||
                !writeCell("    <td>"))
                return 0;
        }
        if (!file.Write({"  </tr>"}))
            return 0;
    }

    for (int r = 0; r < itemCount; ++r) {
        if (!file.Write({"  <tr>"}))
            return 0;
        for (int c = 0; c < columnCount; ++c) {
            item.mask = LVIF_TEXT;
            item.iItem = r;
            item.iSubItem = c;
            if (!QueryText(listWindow, LVM_GETITEMA, 0, item, buffer, text) ||
                !writeCell("<td class=xl65>"))
                return 0;
        }
        if (!file.Write({"  </tr>"}))
            return 0;
    }

    if (!file.Write({SheetFooter}) || !file.Write({SheetTail}) || !file.Close())
        return 0;
    return replacement.Commit() ? 1 : 0;
}
