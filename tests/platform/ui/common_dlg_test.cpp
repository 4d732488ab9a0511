/*
 * Drives a file dialog component, set up for saving, through its properties and checks the path it
 * leaves behind. The fixture loads a window W with one dialog D and points it at a temporary
 * folder. Each test hands its callbacks to a FileDialogDriver before it calls CommonDlg::Show,
 * because Show returns only once the dialog has closed and the callback is what closes it. What a
 * callback sees is copied into locals and checked after Show; the outcome is Show's result
 * together with the file name property.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/core/qt_text.h"
#include "platform/ui/common_dlg.h"
#include "tests/support/ui/file_dialog_driver.h"
#include "tests/support/ui/gui.h"

namespace {

const ComponentRef kDialogRef{"W", "D"};

class CommonDlgTest : public testing::Test {
  protected:
    void SetUp() override {
        WindowTemplate window;
        window.name = "W";
        window.caption = "W";
        window.width = 300;
        window.height = 200;
        ControlTemplate dialog;
        dialog.name = "D";
        dialog.kind = ComponentKind::CommonDlg;
        window.controls = {dialog};
        InstallWindowTemplates({{window}, {}});
        ASSERT_TRUE(LoadWindow("W"));
        SetUpForSaving(folder.path());
    }
    void TearDown() override { CloseAllWindows(); }

    void SetUpForSaving(const QString& initialFolder) {
        WriteComponentProperty(kDialogRef, kDlgType, 1);
        // A bar separates the label from its pattern. The label itself already contains (*.xls),
        // which is why the filter test expects the pattern twice in one entry.
        WriteComponentProperty(kDialogRef, kDlgFilter, "Excel程序(*.xls)|*.xls");
        // The folder is written with a trailing slash, yet the dialog must report it without one,
        // as folder.path() gives it.
        WriteComponentProperty(kDialogRef, kDlgInitialFolder, FromQString(initialFolder + u'/'));
        WriteComponentProperty(kDialogRef, kDlgDefaultExtension, "xls");
    }
    Text FileName() { return ReadComponentProperty(kDialogRef, kDlgFileName).ToText(); }
    Text PathOf(const QString& name) { return FromQString(folder.filePath(name)); }

    QTemporaryDir folder;
};

TEST_F(CommonDlgTest, ConfirmedNameGetsTheDefaultExtension) {
    struct Case {
        QString typed;
        QString saved;
    };
    // The extension is added only where the typed name lacks it: 结果 becomes 结果.xls, while list.xls
    // must not become list.xls.xls.
    const Case cases[] = {{QStringLiteral(u"结果"), QStringLiteral(u"结果.xls")},
                          {QStringLiteral("list.xls"), QStringLiteral("list.xls")}};
    for (const auto& c : cases) {
        // The second pass starts with the first pass's path still in the file name property, so
        // the typed name also has to replace an earlier one.
        FileDialogDriver driver({TypeAndAccept(c.typed)});
        EXPECT_TRUE(CommonDlg::Show(kDialogRef));
        EXPECT_EQ(driver.seen(), 1);
        EXPECT_EQ(FileName(), PathOf(c.saved));
    }
}

TEST_F(CommonDlgTest, ShowsTheFilterAndStartsInTheInitialFolder) {
    QStringList filters;
    QString directory;
    FileDialogDriver driver({[&](QFileDialog* dialog) {
        filters = dialog->nameFilters();
        directory = dialog->directory().absolutePath();
        auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        // Without the combo box the list stays one entry short and the comparison below fails,
        // instead of the test crashing on a null pointer.
        if (combo)
            filters.append(combo->currentText());
        dialog->reject();
    }});
    EXPECT_FALSE(CommonDlg::Show(kDialogRef));
    EXPECT_EQ(directory, folder.path());
    // Qt takes the pattern from the parentheses at the end of a name filter, so the pattern
    // follows the whole label; the combo box shows the label alone.
    EXPECT_EQ(filters, QStringList({QStringLiteral(u"Excel程序(*.xls) (*.xls)"),
                                    QStringLiteral(u"Excel程序(*.xls)")}));
}

TEST_F(CommonDlgTest, CancelKeepsTheFileName) {
    // A name has to be there beforehand, or keeping it could not be told from leaving the property
    // empty.
    WriteComponentProperty(kDialogRef, kDlgFileName, PathOf(QStringLiteral("before.xls")));
    FileDialogDriver driver({Cancel()});
    EXPECT_FALSE(CommonDlg::Show(kDialogRef));
    EXPECT_EQ(driver.seen(), 1);
    EXPECT_EQ(FileName(), PathOf(QStringLiteral("before.xls")));
}

TEST_F(CommonDlgTest, APresetPathOpensItsOwnFolder) {
    // A second folder, different from the initial folder property, shows which of the two wins
    // when a preset path names its own.
    QTemporaryDir other;
    WriteComponentProperty(kDialogRef, kDlgFileName,
                           FromQString(other.filePath(QStringLiteral("earlier.xls"))));
    QString directory, typed;
    FileDialogDriver driver({[&](QFileDialog* dialog) {
        directory = dialog->directory().absolutePath();
        // The preset path is split: its folder becomes the dialog's directory, and only
        // earlier.xls stands in the edit, ready to be confirmed untouched.
        typed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        Confirm(dialog);
    }});
    EXPECT_TRUE(CommonDlg::Show(kDialogRef));
    EXPECT_EQ(directory, other.path());
    EXPECT_EQ(typed, QStringLiteral("earlier.xls"));
    EXPECT_EQ(FileName(), FromQString(other.filePath(QStringLiteral("earlier.xls"))));
}

// Enter on the typed name of an existing folder opens that folder, as save dialogs do; the name
// typed next is saved in it.
TEST_F(CommonDlgTest, ATypedFolderNameOpensTheFolder) {
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    bool openAfterEnter = false;
    QString shownAfterEnter, typedAfterEnter;
    FileDialogDriver driver({[&](QFileDialog* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        edit->setText(QStringLiteral("sub"));
        QTest::keyClick(edit, Qt::Key_Return);
        // These three values are taken before anything else is typed. Had Enter accepted sub as a
        // file name, the dialog would be closed by now; instead it must be open, inside sub, with
        // an empty edit.
        openAfterEnter = dialog->isVisible();
        shownAfterEnter = dialog->directory().absolutePath();
        typedAfterEnter = edit->text();
        TypeAndAccept(QStringLiteral("list"))(dialog);
    }});
    EXPECT_TRUE(CommonDlg::Show(kDialogRef));
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(shownAfterEnter, folder.filePath(QStringLiteral("sub")));
    EXPECT_EQ(typedAfterEnter, QString());
    EXPECT_EQ(FileName(), PathOf(QStringLiteral("sub/list.xls")));
}

// Answers the first box that opens inside the dialog with `button`; what it said lands in `text`.
void AnswerBox(QFileDialog* dialog, QMessageBox::StandardButton button, QString& text) {
    // The timer belongs to the dialog, so it goes away with it even if no box ever opens. It polls
    // because a modal box holds up the code that opened it, while timers still run in the box's
    // event loop.
    auto* timer = new QTimer(dialog);
    // The lambda keeps a reference to text, so the caller's string must outlive the timer.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, button, &text] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box && box->isVisible() && box->button(button)) {
                text = box->text();
                // Stopped before the click, so that this timer cannot also answer a later box,
                // such as the second question in the replace test.
                timer->stop();
                box->button(button)->click();
                return;
            }
        }
    });
    timer->start(30);
}

TEST_F(CommonDlgTest, AnExistingFileIsReplacedOnlyWhenConfirmed) {
    QFile existing(folder.filePath(QStringLiteral("old.xls")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    QString asked, stillOpenAfterNo;
    bool openAfterNo = false;
    FileDialogDriver driver({[&](QFileDialog* dialog) {
        // The answer is arranged before the name is accepted, because the question opens during
        // the accept. No must bring the user back to the open dialog.
        AnswerBox(dialog, QMessageBox::No, stillOpenAfterNo);
        TypeAndAccept(QStringLiteral("old"))(dialog);
        openAfterNo = dialog->isVisible();
        AnswerBox(dialog, QMessageBox::Yes, asked);
        // The name is not typed again: after No it is still in the edit, and confirming it raises
        // the question a second time.
        Confirm(dialog);
    }});
    EXPECT_TRUE(CommonDlg::Show(kDialogRef));
    EXPECT_FALSE(driver.timedOut());
    EXPECT_TRUE(openAfterNo);
    EXPECT_FALSE(stillOpenAfterNo.isEmpty());
    // Only old was typed, so a question about old.xls shows that the extension is added before the
    // check for an existing file.
    EXPECT_TRUE(asked.contains(QStringLiteral("old.xls"))) << asked.toStdString();
    EXPECT_EQ(FileName(), PathOf(QStringLiteral("old.xls")));
}

TEST_F(CommonDlgTest, AFolderThatDoesNotExistIsRefused) {
    MessageBoxWatcher boxes;
    bool openAfterAccept = false;
    FileDialogDriver driver({[&](QFileDialog* dialog) {
        TypeAndAccept(folder.filePath(QStringLiteral("missing/out")))(dialog);
        openAfterAccept = dialog->isVisible();
        // The refusal leaves the dialog open, so the test has to close it, or Show would not
        // return.
        dialog->reject();
    }});
    EXPECT_FALSE(CommonDlg::Show(kDialogRef));
    EXPECT_TRUE(openAfterAccept);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].icon, QMessageBox::Warning);
    // No name was set before, so an empty one means that the refused path was not stored.
    EXPECT_EQ(FileName(), Text());
}

} // namespace
