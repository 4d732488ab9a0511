/*
 * Clicks the export button of the real main window and checks the message boxes, the save dialog
 * and the file that results. The fixture builds the windows inside a temporary home folder, so the
 * desktop that the export offers is the test's own. The box watcher and the dialog driver have to
 * exist before the click, because the dialog and the message are over by the time it returns.
 * Their records and the desktop folder are then compared.
 */
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "app/globals.h"
#include "app/names.h"
#include "app/window_templates.h"
#include "export/export_command.h"
#include "platform/ui/loaded_windows.h"
#include "tests/support/ui/file_dialog_driver.h"
#include "tests/support/ui/gui.h"

namespace {

// A file that cannot be opened reads as empty, so the checks on its content fail instead of
// stopping the test.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The program as it starts, with the desktop in a folder of the test's own.
class ExportCommandTest : public testing::Test {
  protected:
    // The home and configuration folders are redirected before templates, globals and window are
    // set up, so whatever looks for the desktop from then on finds the temporary one. The
    // templates are installed before the start window is loaded. A failed assertion here keeps the
    // test body from running.
    void SetUp() override {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Desktop")));
        desktop = home.filePath(QStringLiteral("Desktop"));
        ExternalHandlers handlers;
        handlers.exportClicked = OnExportClicked;
        InstallWindowTemplates(BuildWindowTemplates(handlers));
        InitGlobals();
        ASSERT_TRUE(LoadStartWindow(kMainWindow));
    }
    void TearDown() override { CloseAllWindows(); }

    void AddRows() {
        const ComponentRef list{kMainWindow, kResultList};
        const Text rows[][4] = {{"肯德基", "010-65257867", "快餐厅", "北京市东城区王府井大街"},
                                {"张喆的小店", "", "便利店", "北京市西城区"}};
        // Inserting fills the first column and returns the row's index, which the other three
        // columns need. The second row has no telephone and a name with a character outside
        // GB2312, for the checks on the written file.
        for (const auto& row : rows) {
            int at = ListView::InsertItem(list, -1, row[0]);
            for (int c = 1; c < 4; ++c)
                ListView::SetItemText(list, at, c, row[c]);
        }
    }

    // A missing button ends only this helper, not the test that called it; the checks after the
    // click then fail as well.
    void ClickExport() {
        auto* button =
            qobject_cast<QPushButton*>(runtime::ComponentWidget({kMainWindow, kExportButton}));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Hidden files are listed too, so that a temporary file left beside the export is noticed.
    QStringList DesktopFiles() {
        return QDir(desktop).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir home;
    QString desktop;
};

TEST_F(ExportCommandTest, AnEmptyListIsReportedWithoutADialog) {
    MessageBoxWatcher boxes;
    FileDialogDriver dialogs({});
    ClickExport();
    EXPECT_EQ(dialogs.seen(), 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, Q("暂无数据导出"));
    EXPECT_EQ(boxes.shown()[0].caption, Q("信息："));
    EXPECT_EQ(boxes.shown()[0].icon, QMessageBox::Information);
}

// One step is planned and one dialog seen; cancelling is no failure, so no message follows.
TEST_F(ExportCommandTest, ACancelledDialogWritesAndShowsNothing) {
    AddRows();
    MessageBoxWatcher boxes;
    FileDialogDriver dialogs({Cancel()});
    ClickExport();
    EXPECT_EQ(dialogs.seen(), 1);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(DesktopFiles().isEmpty());
}

TEST_F(ExportCommandTest, SavesOnTheDesktopWithXlsAndSaysSoOnceClosed) {
    AddRows();
    const QString saved = desktop + QStringLiteral(u"/结果.xls");
    QByteArray whenShown;
    QStringList filesWhenShown;
    // Runs while the message is on screen. Taking the file and the folder at that moment shows
    // that saving was finished before success was announced; reading only after the click could
    // not tell.
    MessageBoxWatcher boxes([&](const ShownMessage&) {
        whenShown = ReadAll(saved);
        filesWhenShown = DesktopFiles();
    });
    // The name is typed without an ending, and the file appears as 结果.xls.
    FileDialogDriver dialogs({TypeAndAccept(QStringLiteral(u"结果"))});
    ClickExport();
    EXPECT_FALSE(dialogs.timedOut());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, Q("导出成功"));
    EXPECT_EQ(boxes.shown()[0].caption, Q("信息："));
    EXPECT_EQ(boxes.shown()[0].icon, QMessageBox::NoIcon);
    // Complete and in place, nothing else beside it, when the message shows.
    EXPECT_TRUE(whenShown.endsWith("</html>\r\n\r\n"));
    EXPECT_EQ(whenShown, ReadAll(saved));
    EXPECT_EQ(filesWhenShown, QStringList{QStringLiteral(u"结果.xls")});
    EXPECT_TRUE(whenShown.contains(
        "<tr height=18 style='height:13.5pt'>\r\n    <td>店名</td>\r\n"
        "    <td>电话</td>\r\n    <td>类别</td>\r\n    <td>地址</td>\r\n  </tr>\r\n"));
    // The character outside GB2312 is written as its decimal reference, and the missing telephone
    // as an empty cell, so the later columns stay in place.
    EXPECT_TRUE(
        whenShown.contains("<td class=xl65>张&#21894;的小店</td>\r\n<td class=xl65></td>\r\n"));
}

TEST_F(ExportCommandTest, TheNextExportOffersThePathConfirmedBefore) {
    AddRows();
    MessageBoxWatcher boxes;
    QString offered, folderShown;
    // The first dialog saves; the second only records what it was offered and is rejected. Typing
    // "first" leads to an offer of first.xls with its full path, so the path is kept after the
    // ending was added.
    FileDialogDriver dialogs({TypeAndAccept(QStringLiteral("first")), [&](QFileDialog* dialog) {
                                  offered = dialog->selectedFiles().value(0);
                                  folderShown = dialog->directory().absolutePath();
                                  dialog->reject();
                              }});
    ClickExport();
    ClickExport();
    EXPECT_EQ(dialogs.seen(), 2);
    EXPECT_EQ(offered, desktop + QStringLiteral("/first.xls"));
    EXPECT_EQ(folderShown, desktop);
    EXPECT_EQ(boxes.shown().size(), 1u); // only the first export's
}

} // namespace
