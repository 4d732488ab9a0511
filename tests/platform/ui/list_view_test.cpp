// The report list as it is drawn: without full-row selection, the chosen row shows selected on
// its first column's cell only, wherever in the row the user clicks.

#include <QImage>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "platform/ui/list_view.h"
#include "tests/support/ui/gui.h"

namespace {

// Shows a real list of three rows and four columns, and finds what a click draws by comparing
// pictures of the list from before and after it.
class ListViewDrawing : public testing::Test {
  protected:
    void SetUp() override {
        WindowTemplate w;
        w.name = "ListWindow";
        w.caption = "列表";
        w.width = 600;
        w.height = 300;
        ControlTemplate list;
        list.name = "超级列表框1";
        list.kind = ComponentKind::ListView;
        list.width = 560;
        list.height = 240;
        list.background = Rgb{255, 255, 255};
        // The columns add up to 580 pixels in a list 560 wide. The last one starts at 280, so its
        // centre, near 430, is still in view and can be clicked.
        list.columns = {{"店名", 100}, {"电话", 80}, {"类别", 100}, {"地址", 300}};
        w.controls = {list};
        InstallWindowTemplates({{w}, {}});
        ASSERT_TRUE(LoadWindow("ListWindow"));
        const ComponentRef ref{"ListWindow", "超级列表框1"};
        for (const char* name : {"天安门广场", "北京饭店", "王府井"}) {
            // InsertItem gives the number of the new row, which the loop needs to fill columns 1
            // to 3; column 0 already has the name.
            int row = ListView::InsertItem(ref, -1, name);
            for (int column = 1; column < 4; ++column)
                ListView::SetItemText(ref, row, column, "一二三四五六七八九十");
        }
        view = runtime::ListViewWidget(ref);
        ASSERT_TRUE(view);
        ASSERT_TRUE(WaitUntil([this] { return view->isVisible(); }));
    }
    void TearDown() override { CloseAllWindows(); }

    // Only the viewport is grabbed, so pixel positions in the picture match the rectangles
    // visualRect returns.
    QImage Drawn() { return view->viewport()->grab().toImage(); }

    QTreeWidget* view = nullptr;
};

TEST_F(ListViewDrawing, TheSelectionShowsOnTheFirstColumnOfTheRowOnly) {
    for (int column : {2, 0, 3}) {
        SCOPED_TRACE(column);
        view->clearSelection();
        // Clearing the selection does not clear the current item, which may still be drawn with a
        // focus mark, so both are reset before the first picture.
        view->setCurrentItem(nullptr);
        QImage before = Drawn();
        QRect cell = view->visualRect(view->model()->index(1, column));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        ASSERT_EQ(view->selectedItems().size(), 1);
        EXPECT_EQ(view->indexOfTopLevelItem(view->selectedItems().first()), 1);
        QImage after = Drawn();
        // The loop below reads both pictures at the same coordinates, so their sizes have to
        // agree.
        ASSERT_EQ(before.size(), after.size());

        // Grows into the smallest rectangle around all changed pixels: changes at (5,20) and
        // (40,30) alone would give one at 5,20 that is 36 wide and 11 high.
        QRect changed;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (before.pixel(x, y) != after.pixel(x, y))
                    changed |= QRect(x, y, 1, 1);
        QRect firstCell = view->visualRect(view->model()->index(1, 0));
        // Checked on its own, so that a click that draws nothing is told apart from one that draws
        // outside the first cell.
        EXPECT_FALSE(changed.isEmpty()) << "the selection shows";
        EXPECT_TRUE(firstCell.contains(changed))
            << "drawn at " << changed.x() << "," << changed.y() << " " << changed.width() << "x"
            << changed.height() << ", the first cell is " << firstCell.x() << "," << firstCell.y()
            << " " << firstCell.width() << "x" << firstCell.height();
    }
}

} // namespace
