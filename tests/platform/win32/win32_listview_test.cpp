/*
 * Sends Win32 list view and header messages to a QTreeWidget through SendMessageA and checks the
 * answers. The fixture builds a list of two columns and three rows and gets an integer handle for
 * it; the header's handle comes from the list by LVM_GETHEADER. A text query passes the address of
 * a struct in lParam, and the struct names the caller's buffer and its capacity. The result then
 * says whether the query succeeded, and the text itself lands in the buffer.
 */
#include <QPushButton>
#include <QTreeWidget>
#include <cstring>
#include <gtest/gtest.h>

#include "platform/core/qt_text.h"
#include "platform/ui/handles.h"
#include "platform/win32/win32_listview.h"

namespace {

class ListMessagesTest : public testing::Test {
  protected:
    void SetUp() override {
        list = new QTreeWidget(&host);
        list->setColumnCount(2);
        list->setHeaderLabels({ToQString("店名"), ToQString("电话")});
        // The empty name makes a row whose text query must still succeed, with an empty string.
        for (const char* name : {"张三", "abcd", ""})
            (new QTreeWidgetItem(list))->setText(0, ToQString(name));
        handle = runtime::HandleOf(list);
    }

    std::intptr_t Send(unsigned message, std::intptr_t wParam = 0, std::intptr_t lParam = 0) {
        return SendMessageA(handle, message, wParam, lParam);
    }

    // The list is a child of host and is deleted with it, so the fixture needs no TearDown.
    QWidget host;
    QTreeWidget* list = nullptr;
    int handle = 0;
};

TEST_F(ListMessagesTest, CountsComeFromTheListAndItsHeader) {
    auto header = static_cast<int>(Send(LVM_GETHEADER));
    ASSERT_NE(header, 0);
    EXPECT_NE(header, handle);
    EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(Send(LVM_GETITEMCOUNT), 3);
    EXPECT_EQ(Send(HDM_GETITEMCOUNT), 0);                       // the list is no header
    EXPECT_EQ(SendMessageA(header, LVM_GETITEMCOUNT, 0, 0), 0); // nor the header a list
    // Asking again has to give the same handle, not a new one for each query.
    EXPECT_EQ(Send(LVM_GETHEADER), header);
}

TEST_F(ListMessagesTest, HandlesThatAreNoListAnswerZero) {
    QPushButton button(&host);
    // These stand for no window, a live window of another kind, and a number that no window is
    // expected to have.
    for (int window : {0, runtime::HandleOf(&button), 0x4FFFFFFF})
        for (unsigned message : {LVM_GETHEADER, LVM_GETITEMCOUNT, HDM_GETITEMCOUNT})
            EXPECT_EQ(SendMessageA(window, message, 0, 0), 0) << window << " " << message;
}

struct CutCase {
    int row;
    int capacity;
    Text expected;
};

// Cut to capacity - 1 bytes, inside a double-byte character too ("三" is C8 FD).
const CutCase kCutCases[] = {
    {0, 260, "张三"}, {0, 4, "张\xC8"}, {0, 3, "张"}, {1, 5, "abcd"},
    {1, 4, "abc"},    {1, 1, ""},       {2, 260, ""},
};

TEST_F(ListMessagesTest, CellTextsAreCutToTheBuffer) {
    for (const auto& c : kCutCases) {
        SCOPED_TRACE(c.expected);
        char buffer[300];
        // The filler makes a missing terminator visible: stray x characters would follow the text,
        // where a zeroed buffer would hide the mistake.
        std::memset(buffer, 'x', sizeof buffer);
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = c.row;
        item.pszText = buffer;
        // The capacity includes the terminating zero. With 4, three of the four bytes of 张三 fit,
        // ending in a lone C8; abcd fits whole with 5, and with 1 there is room for the terminator
        // only.
        item.cchTextMax = c.capacity;
        ASSERT_EQ(Send(LVM_GETITEMA, 0, reinterpret_cast<std::intptr_t>(&item)), 1);
        EXPECT_EQ(Text(buffer), c.expected);
    }
}

TEST_F(ListMessagesTest, ColumnCaptions) {
    char buffer[260];
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT;
    column.pszText = buffer;
    column.cchTextMax = sizeof buffer;
    // A column is chosen by wParam, whereas a cell's row and column travel inside the struct.
    ASSERT_EQ(Send(LVM_GETCOLUMNA, 1, reinterpret_cast<std::intptr_t>(&column)), 1);
    EXPECT_EQ(Text(buffer), "电话");
    // Room for two bytes and the terminator, so 店名 is cut to 店.
    column.cchTextMax = 3;
    ASSERT_EQ(Send(LVM_GETCOLUMNA, 0, reinterpret_cast<std::intptr_t>(&column)), 1);
    EXPECT_EQ(Text(buffer), "店");
}

TEST_F(ListMessagesTest, QueriesOutsideTheListFail) {
    char buffer[260];
    LVCOLUMNA column{LVCF_TEXT, 0, 0, buffer, 260, 0, 0, 0};
    // The valid columns are 0 and 1, so these are the nearest numbers outside on either side.
    for (std::intptr_t c : {-1, 2})
        EXPECT_EQ(Send(LVM_GETCOLUMNA, c, reinterpret_cast<std::intptr_t>(&column)), 0) << c;
    struct Cell {
        int item, subItem;
    };
    // Each cell breaks one bound only, with rows running from 0 to 2 and columns from 0 to 1, so a
    // missing check cannot hide behind another.
    for (Cell cell : {Cell{-1, 0}, Cell{3, 0}, Cell{0, -1}, Cell{0, 2}}) {
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = cell.item;
        item.iSubItem = cell.subItem;
        item.pszText = buffer;
        item.cchTextMax = 260;
        EXPECT_EQ(Send(LVM_GETITEMA, 0, reinterpret_cast<std::intptr_t>(&item)), 0)
            << cell.item << "," << cell.subItem;
    }
    // A zero lParam means there is no struct to fill, and the answer has to be 0.
    EXPECT_EQ(Send(LVM_GETITEMA, 0, 0), 0);
    EXPECT_EQ(Send(LVM_GETCOLUMNA, 0, 0), 0);
}

} // namespace
