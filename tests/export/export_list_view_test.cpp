/*
 * Exports list widgets to temporary files and compares the result byte for byte with a fixture or
 * with a sheet put together from the shared head, footer and tail. A first group of tests covers
 * the content: header row, cells, escaping and long texts. The others cover the target: failures
 * that must leave the old file alone, and links, pipes, devices, owners and hard links that must
 * survive the export. Most of them also list the folder afterwards, so a leftover temporary file
 * fails the test.
 */
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "export/export_list_view.h"
#include "export/private/sheet_texts.h"
#include "platform/core/qt_text.h"
#include "platform/ui/handles.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using Row = std::vector<Text>;

// A report-view list like the program's, outside any window template.
struct TestList {
    // The tree is a child of host and is deleted with it, and the header and the items belong to
    // the tree, so nothing is freed by hand. Items are appended in the order of the rows; an empty
    // row still makes an item.
    explicit TestList(const std::vector<Text>& captions, const std::vector<Row>& rows = {}) {
        tree = new QTreeWidget(&host);
        tree->setColumnCount(static_cast<int>(captions.size()));
        auto* header = new QTreeWidgetItem;
        for (std::size_t c = 0; c < captions.size(); ++c)
            header->setText(static_cast<int>(c), ToQString(captions[c]));
        tree->setHeaderItem(header);
        for (const Row& row : rows) {
            auto* item = new QTreeWidgetItem(tree);
            for (std::size_t c = 0; c < row.size(); ++c)
                item->setText(static_cast<int>(c), ToQString(row[c]));
        }
    }
    // The export is given a number and not a widget, so the tree is passed by its handle.
    int handle() { return runtime::HandleOf(tree); }

    QWidget host;
    QTreeWidget* tree;
};

// A missing file reads as empty.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the export starts.
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> Entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // A folder is listed in no fixed order, so the names are sorted for comparison.
    std::sort(names.begin(), names.end());
    return names;
}

// The whole file around the rows.
std::string Sheet(std::string_view rows) {
    // The rows bring their own line ends; head, footer and tail get one each. As the tail itself
    // ends with a line end, a finished file ends with two.
    return ConcatTexts(SheetHead, "\r\n", rows, SheetFooter, "\r\n", SheetTail, "\r\n");
}

// The file for a list of one column and one item "1", without the header row.
std::string OneCellSheet() {
    return Sheet("  <tr>\r\n<td class=xl65>1</td>\r\n  </tr>\r\n");
}

const std::vector<Text> kPlaceColumns = {"店名", "电话", "类别", "地址"};

class ExportListViewTest : public testing::Test {
  protected:
    // An empty name gives the folder itself, which one of the tests uses as a target that cannot
    // be written.
    Text PathOf(const char* name) { return dir.filePath(QString::fromUtf8(name)).toStdString(); }
    QTemporaryDir dir;
};

TEST_F(ExportListViewTest, FourColumnsThreeRowsMatchTheFixture) {
    TestList list(kPlaceColumns,
                  {{"肯德基(王府井店)", "010-65257867", "餐饮服务;快餐厅;肯德基",
                    "北京市东城区王府井大街202号"},
                   {"张喆的小店", "", "购物服务;便民商店/便利店", "北京市西城区西单北大街120号"},
                   {"A&B <咖啡>", "13800138000", "餐饮服务;咖啡厅", "上海市黄浦区南京东路1号"}});
    Text path = PathOf("places.xls");
    ASSERT_EQ(ExportListView(list.handle(), path, 1), 1);
    std::string bytes = ReadBytes(path);
    EXPECT_EQ(bytes,
              ReadBytes(LOXTRA_SOURCE_DIR "/tests/export/fixtures/four_columns_three_rows.xls"));
    // The sizes and the line count pin the fixed parts on their own, so a change to them is told
    // apart from a change to the rows. The head's 2385 bytes and one line end make the 2387
    // compared below.
    ASSERT_EQ(SheetHead.size(), 2385u);
    EXPECT_EQ(std::count(SheetHead.begin(), SheetHead.end(), '\n'), 101);
    EXPECT_EQ(SheetTail.size(), 210u);
    EXPECT_EQ(bytes.substr(0, 2387), ConcatTexts(SheetHead, "\r\n"));
    EXPECT_TRUE(bytes.ends_with("</html>\r\n\r\n"));
    EXPECT_EQ(Entries(dir.path().toStdString()), std::vector<std::string>{"places.xls"});
}

// Only the rows are spelled out; Sheet puts the fixed parts around them.
struct ShapeCase {
    const char* name;
    std::vector<Text> columns;
    std::vector<Row> rows;
    int headerFlag;
    const char* expectedRows;
};

// Only flag 1 writes the header row; 0 and 2 both leave it out. A list without columns has no
// header row even with flag 1, yet each of its items gives an empty row. Columns without items
// give the header alone, which still counts as a successful export.
const ShapeCase kShapeCases[] = {
    {"four columns, no items",
     kPlaceColumns,
     {},
     1,
     "<tr height=18 style='height:13.5pt'>\r\n    <td>店名</td>\r\n    <td>电话</td>\r\n"
     "    <td>类别</td>\r\n    <td>地址</td>\r\n  </tr>\r\n"},
    {"items without columns", {}, {{}, {}}, 1, "  <tr>\r\n  </tr>\r\n  <tr>\r\n  </tr>\r\n"},
    {"header flag 0",
     {"a", "b"},
     {{"1", "2"}},
     0,
     "  <tr>\r\n<td class=xl65>1</td>\r\n<td class=xl65>2</td>\r\n  </tr>\r\n"},
    {"header flag 2", {"a"}, {{"1"}}, 2, "  <tr>\r\n<td class=xl65>1</td>\r\n  </tr>\r\n"},
    {"empty cells",
     {"a", "b"},
     {{"", ""}},
     1,
     "<tr height=18 style='height:13.5pt'>\r\n    <td>a</td>\r\n    <td>b</td>\r\n  </tr>\r\n"
     "  <tr>\r\n<td class=xl65></td>\r\n<td class=xl65></td>\r\n  </tr>\r\n"},
};

TEST_F(ExportListViewTest, WritesTheRowsTheListHolds) {
    for (const auto& c : kShapeCases) {
        SCOPED_TRACE(c.name);
        TestList list(c.columns, c.rows);
        Text path = PathOf("shape.xls");
        EXPECT_EQ(ExportListView(list.handle(), path, c.headerFlag), 1);
        EXPECT_EQ(ReadBytes(path), Sheet(c.expectedRows));
    }
}

// The text is given as the program holds it, and written is the same text as it must stand in the
// file.
struct TextCase {
    const char* name;
    Text text;
    Text written;
};

Text Repeat(std::string_view piece, int times) {
    Text out;
    for (int i = 0; i < times; ++i)
        out.append(piece);
    return out;
}

// Characters of GB2312 are written as they are and all others as decimal references: the single
// byte 80 is the euro sign, U+20AC, hence &#8364;. An ampersand is always escaped, so a cell
// holding &lt; becomes &amp;lt; and is shown as typed. The lengths lie around 259 bytes, where the
// first buffer is full; longer texts must arrive whole. The "b" stands in a literal of its own
// because it would otherwise be read as part of the hex escape before it.
const TextCase kTextCases[] = {
    {"markup characters", "a<b&c>d", "a&lt;b&amp;c&gt;d"},
    {"an entity stays text", "&lt;", "&amp;lt;"},
    {"outside GB2312", "张喆", "张&#21894;"},
    {"GBK symbol row outside GB2312", "ⅰ", "&#8560;"},
    {"euro sign, a single byte in the code page", "\x80", "&#8364;"},
    {"outside GBK, four bytes in GB18030",
     "a\x82\x35\x8F\x33"
     "b",
     "a&#40870;b"},
    {"outside the basic plane", "\x95\x32\x82\x36", "&#131072;"},
    // 2 + 298 bytes: a cut after 259 bytes would fall inside a character.
    {"300 bytes", "ab" + Repeat("中", 149), "ab" + Repeat("中", 149)},
    {"exactly fills the first buffer", Repeat("x", 259), Repeat("x", 259)},
    {"1000 bytes", Repeat("店", 500), Repeat("店", 500)},
    {"markup after a text longer than the first buffer", Repeat("中", 200) + ">",
     Repeat("中", 200) + "&gt;"},
};

TEST_F(ExportListViewTest, WritesCaptionsAndCellsWholeAndEscaped) {
    for (const auto& c : kTextCases) {
        SCOPED_TRACE(c.name);
        // The same text is caption and cell, and flag 1 writes both, so each row tests the two
        // ways of reading a text.
        TestList list({c.text}, {{c.text}});
        Text path = PathOf("texts.xls");
        ASSERT_EQ(ExportListView(list.handle(), path, 1), 1);
        EXPECT_EQ(ReadBytes(path),
                  Sheet(ConcatTexts("<tr height=18 style='height:13.5pt'>\r\n    <td>", c.written,
                                    "</td>\r\n  </tr>\r\n  <tr>\r\n<td class=xl65>", c.written,
                                    "</td>\r\n  </tr>\r\n")));
    }
}

TEST_F(ExportListViewTest, NothingToReadWritesNoFile) {
    TestList empty({});
    QPushButton button(&empty.host);
    // A list with neither columns nor items, a widget that is not a list, zero, and a number that
    // was given to no widget.
    const int handles[] = {empty.handle(), runtime::HandleOf(&button), 0, 0x4FFFFFFF};
    for (int handle : handles) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(ExportListView(handle, PathOf("none.xls"), 1), 0);
        EXPECT_TRUE(Entries(dir.path().toStdString()).empty());
    }
}

TEST_F(ExportListViewTest, UnwritableTargetsAnswerZero) {
    TestList list({"a"}, {{"1"}});
    // An empty path, a file in a folder that does not exist, and a folder in place of a file. The
    // missing folder is not created, as the empty listing at the end shows.
    const Text targets[] = {"", PathOf("missing/out.xls"), PathOf("")};
    for (const Text& target : targets) {
        SCOPED_TRACE(target);
        EXPECT_EQ(ExportListView(list.handle(), target, 1), 0);
    }
    EXPECT_TRUE(Entries(dir.path().toStdString()).empty());
}

TEST_F(ExportListViewTest, FailedWriteAnswersZero) {
    // This device can be opened but refuses every write as if the disk were full, so the failure
    // comes after the opening.
    ASSERT_TRUE(fs::exists("/dev/full"));
    TestList list(kPlaceColumns, {{"店", "1", "类", "址"}});
    EXPECT_EQ(ExportListView(list.handle(), "/dev/full", 1), 0);
    struct stat info {};
    ASSERT_EQ(stat("/dev/full", &info), 0);
    // The device must still be a device: an export that puts a new file in the target's place
    // would have replaced it, which root is able to do.
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

// The header reports more columns than the list has, so a query fails part-way.
TEST_F(ExportListViewTest, FailedQueryKeepsTheOldFile) {
    // With flag 1 the extra columns are first met while the captions are read, with flag 0 while
    // the cells are, so both ways of failing are covered.
    for (int headerFlag : {1, 0}) {
        SCOPED_TRACE(headerFlag);
        TestList list(kPlaceColumns, {{"店", "1", "类", "址"}});
        // The header now counts six columns while the list still has four. The texts of the last
        // two cannot be read, so the export has to give up after part of its work.
        QStandardItemModel wider(0, 6);
        list.tree->header()->setModel(&wider);
        ASSERT_EQ(list.tree->header()->count(), 6);
        Text path = PathOf("kept.xls");
        WriteBytes(path, "old content");
        EXPECT_EQ(ExportListView(list.handle(), path, headerFlag), 0);
        EXPECT_EQ(ReadBytes(path), "old content");
        EXPECT_EQ(Entries(dir.path().toStdString()), std::vector<std::string>{"kept.xls"});
    }
}

TEST_F(ExportListViewTest, ReplacesAnExistingFileWholeKeepingItsMode) {
    TestList list({"a"}, {{"1"}});
    Text path = PathOf("old.xls");
    // The whole file is compared afterwards, so any z left from the old content is caught.
    WriteBytes(path, std::string(10000, 'z'));
    // A new file usually gets 0644, and one made by mkstemp 0600, so 0640 afterwards points to the
    // mode of the old file.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(ExportListView(list.handle(), path, 0), 1);
    EXPECT_EQ(ReadBytes(path), OneCellSheet());
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
    EXPECT_EQ(Entries(dir.path().toStdString()), std::vector<std::string>{"old.xls"});
}

TEST_F(ExportListViewTest, ExportThroughALinkKeepsTheLink) {
    TestList list({"a"}, {{"1"}});
    Text real = PathOf("real.xls"), link = PathOf("link.xls");
    WriteBytes(real, "old");
    // Renaming a finished file onto the link's own path would replace the link and leave the real
    // file old. The content has to reach the file behind it.
    fs::create_symlink(real, link);
    ASSERT_EQ(ExportListView(list.handle(), link, 0), 1);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(real), OneCellSheet());
}

TEST_F(ExportListViewTest, ChineseFileName) {
    TestList list({"a"}, {{"1"}});
    // The path goes in as a text of the program, made by FromQString, while the file is looked up
    // under its UTF-8 name, so the export has to name the file correctly on disk.
    Text path = FromQString(dir.filePath(QStringLiteral(u"导出结果.xls")));
    ASSERT_EQ(ExportListView(list.handle(), path, 0), 1);
    EXPECT_TRUE(fs::exists(fs::path(dir.filePath(QStringLiteral(u"导出结果.xls")).toStdString())));
}

TEST_F(ExportListViewTest, LongFileNamesSave) {
    TestList list({"a"}, {{"1"}});
    // 255 bytes is the longest name on the usual Linux file systems. A temporary name made by
    // adding to the target's name would no longer fit, so this length shows that the export does
    // not depend on one.
    for (std::size_t length : {250, 255}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 4, 'n') + ".xls";
        ASSERT_EQ(ExportListView(list.handle(), PathOf(name.c_str()), 0), 1);
        EXPECT_EQ(ReadBytes(PathOf(name.c_str())), OneCellSheet());
        EXPECT_EQ(Entries(dir.path().toStdString()), std::vector<std::string>{name});
        // Removed so that the next round finds only its own file in the folder.
        fs::remove(PathOf(name.c_str()));
    }
}

// A pipe that no program reads ends the export at once with 0, as a file that cannot be opened
// does. Were the open to wait, a reader comes after a while, so the test ends either way.
TEST_F(ExportListViewTest, APipeThatNoProgramReadsEndsTheExportAtOnce) {
    TestList list({"a"}, {{"1"}});
    Text fifo = PathOf("pipe.xls");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::promise<void> ended;
    int rescue = -1;
    // The thread waits up to ten seconds for the export to end and only then opens the pipe for
    // reading, which would release a writer stuck in its open.
    std::thread rescuer([&, done = ended.get_future()] {
        if (done.wait_for(10s) == std::future_status::timeout)
            rescue = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    });
    const auto start = std::chrono::steady_clock::now();
    const int answer = ExportListView(list.handle(), fifo, 1);
    const auto took = std::chrono::steady_clock::now() - start;
    // Set after the time is taken. The join comes before rescue is read, because the thread may
    // write it.
    ended.set_value();
    rescuer.join();
    if (rescue >= 0)
        close(rescue);
    EXPECT_EQ(answer, 0);
    // The limit lies below the ten seconds of the rescue, so an export that had to be freed fails
    // here.
    EXPECT_LT(took, 5s);
    // The pipe is still the only entry; no regular file was put beside it.
    EXPECT_EQ(Entries(dir.path().toStdString()), std::vector<std::string>{"pipe.xls"});
}

// A pipe that a program reads, and a character device, take the sheet as it is written.
TEST_F(ExportListViewTest, APipeWithAReaderAndDevicesTakeTheBytes) {
    TestList list({"a"}, {{"1"}});
    Text fifo = PathOf("pipe.xls");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // Opened before the export, since without a reader the export would give up. The flag keeps
    // this open from waiting for a writer.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    std::string got;
    std::thread reading([&] {
        // Until the writer has come and gone; a pipe never written to reports no hang-up.
        for (;;) {
            // The wait comes before each read, because a read on a pipe that no writer has opened
            // yet also returns 0 and would look like the end. The limit of twenty seconds keeps
            // the thread from hanging if no writer comes.
            pollfd wait{reader, POLLIN, 0};
            if (poll(&wait, 1, 20000) <= 0)
                return;
            char buffer[4096];
            ssize_t n = read(reader, buffer, sizeof buffer);
            if (n == 0)
                return;
            // A negative result is not taken as the end; the loop goes back to waiting.
            if (n > 0)
                got.append(buffer, static_cast<std::size_t>(n));
        }
    });
    EXPECT_EQ(ExportListView(list.handle(), fifo, 0), 1);
    // The thread fills got, so it must be finished before the comparison.
    reading.join();
    close(reader);
    EXPECT_EQ(got, OneCellSheet());
    EXPECT_EQ(ExportListView(list.handle(), "/dev/null", 0), 1);
}

// The link stays and the file it names is made.
TEST_F(ExportListViewTest, ExportThroughADanglingLinkCreatesItsTarget) {
    TestList list({"a"}, {{"1"}});
    ASSERT_TRUE(fs::create_directory(PathOf("sub")));
    // The three rows differ in how the link names its target. A relative target counts from the
    // folder of the link, not from the working folder of the test. The last goes from chain.xls to
    // link2.xls and on to sub/end.xls, so following a single step would not be enough.
    struct Case {
        const char* name;
        const char* link;
        std::string pointsTo;
        const char* made;
    } cases[] = {
        {"relative", "link.xls", "made.xls", "made.xls"},
        {"into a folder, absolute", "abs.xls", PathOf("sub/far.xls"), "sub/far.xls"},
        {"a link to a dangling link", "chain.xls", "link2.xls", "sub/end.xls"},
    };
    // Made before the loop, because the last case needs a second link that dangles itself.
    fs::create_symlink("sub/end.xls", PathOf("link2.xls"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_symlink(c.pointsTo, PathOf(c.link));
        ASSERT_EQ(ExportListView(list.handle(), PathOf(c.link), 0), 1);
        EXPECT_TRUE(fs::is_symlink(PathOf(c.link)));
        EXPECT_EQ(ReadBytes(PathOf(c.made)), OneCellSheet());
    }
    // Exactly the two files made through links; nothing temporary stays in the target's folder
    // either.
    EXPECT_EQ(Entries(PathOf("sub")), (std::vector<std::string>{"end.xls", "far.xls"}));
}

// Root replacing another user's file gives the new one the old owner, group and mode.
TEST_F(ExportListViewTest, AFileOfAnotherOwnerKeepsItsOwner) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    TestList list({"a"}, {{"1"}});
    Text path = PathOf("theirs.xls");
    WriteBytes(path, "old");
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    // An unusual mode, with no rights for the group but some for others, is unlikely to come from
    // a default.
    ASSERT_EQ(chmod(path.c_str(), 0604), 0);
    ASSERT_EQ(ExportListView(list.handle(), path, 0), 1);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    // The mask drops the file type and keeps the permission and special bits, so an added special
    // bit would fail as well.
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    EXPECT_EQ(ReadBytes(path), OneCellSheet());
}

// Every name of a hard-linked file shows the new content; a failed export leaves the old one
// under every name.
TEST_F(ExportListViewTest, AHardLinkedFileIsWrittenThrough) {
    // Both names stand for one file. Putting a new file in the place of one name would leave the
    // other with the old content, so here the bytes must go into the existing file.
    Text path = PathOf("report.xls"), other = PathOf("other.xls");
    WriteBytes(path, "old content");
    fs::create_hard_link(path, other);
    {
        // The failing export goes first, while there is old content to lose. As the file is
        // written in place, a query that fails half-way must not have cost it anything.
        TestList failing(kPlaceColumns, {{"店", "1", "类", "址"}});
        QStandardItemModel wider(0, 6);
        failing.tree->header()->setModel(&wider);
        EXPECT_EQ(ExportListView(failing.handle(), path, 1), 0);
        EXPECT_EQ(ReadBytes(path), "old content");
        EXPECT_EQ(ReadBytes(other), "old content");
    }
    TestList list({"a"}, {{"1"}});
    ASSERT_EQ(ExportListView(list.handle(), path, 0), 1);
    EXPECT_EQ(ReadBytes(other), OneCellSheet());
    // Equal content alone could come from two separate files; this and the link count show that
    // the names still share one.
    EXPECT_TRUE(fs::equivalent(path, other));
    EXPECT_EQ(fs::hard_link_count(path), 2u);
    EXPECT_EQ(Entries(dir.path().toStdString()),
              (std::vector<std::string>{"other.xls", "report.xls"}));
}

} // namespace
