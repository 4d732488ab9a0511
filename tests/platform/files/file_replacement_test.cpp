/*
 * Checks that a target file is replaced as a whole or left alone. A test constructs the
 * replacement for a target, writes to the name it hands out, and then either commits or lets the
 * object go out of scope. Counting the directory's entries afterwards shows whether a temporary
 * was left behind.
 */
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/core/qt_text.h"
#include "platform/files/file_replacement.h"

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t EntryCount(const fs::path& dir) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

class FileReplacementTest : public testing::Test {
  protected:
    Text PathOf(const char* name) { return dir.filePath(QString::fromUtf8(name)).toStdString(); }
    QTemporaryDir dir;
};

TEST_F(FileReplacementTest, CommitPutsTheTemporaryInPlace) {
    // The mask is process-wide, so it is set to a known value and put back. New files get 0666
    // without the bits in 022, which is the 0644 expected below; a temporary left at 0600 would
    // fail.
    mode_t old = umask(022);
    Text target = PathOf("new.xls");
    {
        FileReplacement replacement(target);
        ASSERT_FALSE(replacement.WriteName().empty());
        EXPECT_NE(replacement.WriteName(), target);
        EXPECT_EQ(fs::path(replacement.WriteName()).parent_path(), fs::path(target).parent_path());
        EXPECT_FALSE(fs::exists(target));
        // The unnamed stream is flushed and closed here, before Commit moves the file.
        std::ofstream(replacement.WriteName()) << "new";
        EXPECT_TRUE(replacement.Commit());
    }
    umask(old);
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0644));
    EXPECT_EQ(EntryCount(dir.path().toStdString()), 1u);
}

TEST_F(FileReplacementTest, WithoutCommitTheOldFileStaysAndTheTemporaryGoes) {
    Text target = PathOf("old.xls");
    std::ofstream(target) << "old";
    {
        FileReplacement replacement(target);
        ASSERT_FALSE(replacement.WriteName().empty());
        // The inner scope ends without a Commit, so the destructor has run by the time the
        // directory is checked.
        std::ofstream(replacement.WriteName()) << "half";
    }
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(EntryCount(dir.path().toStdString()), 1u);
}

TEST_F(FileReplacementTest, ChineseNames) {
    Text target = FromQString(dir.filePath(QStringLiteral(u"报表.xls")));
    FileReplacement replacement(target);
    ASSERT_FALSE(replacement.WriteName().empty());
    // Nothing was written to the temporary, yet the target must exist after the commit.
    EXPECT_TRUE(replacement.Commit());
    EXPECT_TRUE(fs::exists(fs::path(dir.filePath(QStringLiteral(u"报表.xls")).toStdString())));
}

TEST_F(FileReplacementTest, DevicesAreWrittenDirectly) {
    FileReplacement replacement("/dev/null");
    // A device is its own write name, since renaming a temporary over it would replace the device
    // node with a plain file.
    EXPECT_EQ(replacement.WriteName(), "/dev/null");
    EXPECT_TRUE(replacement.Commit());
}

TEST_F(FileReplacementTest, UnwritableTargetsHaveNoWriteName) {
    for (const Text& target : {Text(), PathOf("missing/x.xls")}) {
        FileReplacement replacement(target);
        EXPECT_TRUE(replacement.WriteName().empty()) << target;
        EXPECT_FALSE(replacement.Commit());
    }
    // A refused target must leave neither a temporary nor a newly made parent folder.
    EXPECT_EQ(EntryCount(dir.path().toStdString()), 0u);
}

} // namespace
