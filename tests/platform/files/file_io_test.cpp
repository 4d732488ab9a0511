/*
 * Drives the numbered-file functions against real files in a temporary directory and compares the
 * resulting bytes. A test opens a path, gets a positive number, passes it to the seek and write
 * calls, and closes it before reading back, because written lines may sit in a buffer until the
 * close. Failures show as 0 from the open and false from the other calls.
 */
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "platform/files/file_io.h"

namespace {

// Binary mode keeps CR and LF as they are on disk. A file that cannot be opened reads as an empty
// string.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FileIoTest : public testing::Test {
  protected:
    Text PathOf(const char* name) { return dir.filePath(QString::fromUtf8(name)).toStdString(); }
    QTemporaryDir dir;
};

TEST_F(FileIoTest, WritesLinesWithCrLfOverAnOldFile) {
    Text path = PathOf("lines.txt");
    // The unnamed stream closes at the end of the statement, so the old content is on disk before
    // FileOpen runs. It is longer than the new content, so leftovers would show.
    std::ofstream(path) << "an older and longer content";
    int file = FileOpen(path, 4, 1);
    ASSERT_GT(file, 0);
    EXPECT_TRUE(FileSeekStart(file));
    EXPECT_TRUE(FileWriteLines(file, "a"));
    EXPECT_TRUE(FileWriteLines(file, ""));
    EXPECT_TRUE(FileWriteLines(file, "中文"));
    EXPECT_TRUE(FileClose(file));
    EXPECT_EQ(ReadBytes(path), "a\r\n\r\n中文\r\n");
    EXPECT_FALSE(FileClose(file)); // no longer open
}

TEST_F(FileIoTest, SeekStartWritesOverWhatWasWritten) {
    Text path = PathOf("seek.txt");
    int file = FileOpen(path, 4, 1);
    ASSERT_GT(file, 0);
    FileWriteLines(file, "abc");
    EXPECT_TRUE(FileSeekStart(file));
    FileWriteLines(file, "x");
    EXPECT_TRUE(FileClose(file));
    // "abc" with its line end takes five bytes and "x" with its own takes three. Seeking does not
    // truncate, so the last two bytes of the first line, CR and LF, remain.
    EXPECT_EQ(ReadBytes(path), "x\r\n\r\n");
}

// A line beyond the buffer goes out on its own, after what was buffered before it.
TEST_F(FileIoTest, LinesLongerThanTheBufferKeepTheirPlace) {
    Text path = PathOf("long.txt");
    Text longPiece(200000, 'y');
    int file = FileOpen(path, 4, 1);
    ASSERT_GT(file, 0);
    EXPECT_TRUE(FileWriteLines(file, "before"));
    // The pieces of a list form one line: they are joined without separators, and a single CR LF
    // follows the last.
    EXPECT_TRUE(FileWriteLines(file, {"a", longPiece, "b"}));
    EXPECT_TRUE(FileWriteLines(file, "after"));
    EXPECT_TRUE(FileClose(file));
    EXPECT_EQ(ReadBytes(path), "before\r\na" + longPiece + "b\r\nafter\r\n");
}

TEST_F(FileIoTest, OpenFilesHaveTheirOwnNumbers) {
    int a = FileOpen(PathOf("a"), 4, 1), b = FileOpen(PathOf("b"), 4, 1);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_NE(a, b);
    FileWriteLines(a, "1");
    FileWriteLines(b, "2");
    EXPECT_TRUE(FileClose(b));
    EXPECT_TRUE(FileClose(a));
    EXPECT_EQ(ReadBytes(PathOf("a")), "1\r\n");
    EXPECT_EQ(ReadBytes(PathOf("b")), "2\r\n");
}

TEST_F(FileIoTest, WhatCannotBeOpenedGivesZero) {
    struct Case {
        Text name;
        int mode;
    };
    const Case cases[] = {
        {"", 4}, {PathOf("missing/x.txt"), 4}, {PathOf(""), 4}, {PathOf("x.txt"), 1}};
    for (const auto& c : cases)
        EXPECT_EQ(FileOpen(c.name, c.mode, 1), 0) << c.name << " mode " << c.mode;
    // Mode 1 must fail without creating the missing file.
    EXPECT_FALSE(std::filesystem::exists(PathOf("x.txt")));
}

TEST_F(FileIoTest, NumbersNotOpenAreRefused) {
    for (int file : {0, -1, 9999}) {
        EXPECT_FALSE(FileSeekStart(file));
        EXPECT_FALSE(FileWriteLines(file, "x"));
        EXPECT_FALSE(FileClose(file));
    }
}

TEST_F(FileIoTest, FailedWritesAreReported) {
    int file = FileOpen("/dev/full", 4, 1);
    ASSERT_GT(file, 0);
    // Every write to /dev/full fails for lack of space, but the short line only reaches the
    // buffer, so the error first appears when closing flushes it.
    EXPECT_TRUE(FileWriteLines(file, "short, still buffered"));
    EXPECT_FALSE(FileClose(file));

    file = FileOpen("/dev/full", 4, 1);
    ASSERT_GT(file, 0);
    bool failed = false;
    // The loop offers up to about a megabyte, which forces a flush before any close.
    for (int i = 0; i < 1000 && !failed; ++i)
        failed = !FileWriteLines(file, Text(1000, 'x'));
    EXPECT_TRUE(failed);
    EXPECT_FALSE(FileWriteLines(file, "x")); // the failure sticks
    EXPECT_FALSE(FileClose(file));
}

} // namespace
