/*
 * Tests the file layer: an sFileHandle from FileOpen or OpenDosFile is read, seeked and closed,
 * with its size, open flag and position checked after each step; FileReadLine's rules for line
 * feeds, last lines and overlong lines; fatal errors for missing files, directories and FIFOs;
 * StaysInDataFolder on names read from data files; and ReadLineFile on top of the same layer.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>

#include "resources/file.h"
#include "test_util.h"

namespace {

TEST(FileAccess, ReadsSeeksAndStopsAtTheEnd) {
    TempDir dir;
    dir.Write("data.bin", "0123456789");
    sFileHandle f = FileOpen("data.bin");
    EXPECT_EQ(f.size, 10);
    EXPECT_EQ(f.open, 1);
    char buf[16] = {};
    EXPECT_EQ(FileRead(f, buf, 4), 4);
    EXPECT_EQ(std::string(buf, 4), "0123");
    // From position 8 of 10 bytes a read of 10 gives the 2 that are left, and the next read gives
    // 0.
    FileSeek(f, 8);
    EXPECT_EQ(FileRead(f, buf, 10), 2);
    EXPECT_EQ(std::string(buf, 2), "89");
    EXPECT_EQ(FileRead(f, buf, 10), 0);
    // Seeking clamps the position to the range 0 to size, both past the end and below 0.
    FileSeek(f, 50);  // clamped to the end
    EXPECT_EQ(FileRead(f, buf, 1), 0);
    FileSeek(f, -3);
    EXPECT_EQ(f.position, 0);
    FileClose(f);
    // Closing sets size to -1 and open to 0, and later reads return 0.
    EXPECT_EQ(f.size, -1);
    EXPECT_EQ(f.open, 0);
    EXPECT_EQ(FileRead(f, buf, 1), 0);
}

TEST(FileAccess, ReadLineKeepsLineFeedAndReturnsTheLastUnterminatedLine) {
    TempDir dir;
    dir.Write("lines.txt", "ab\ncd");
    sFileHandle f = FileOpen("lines.txt");
    char line[8];
    // The line feed counts in the return value and stays in the buffer; the last line comes back
    // without one, then 0 with an empty string.
    EXPECT_EQ(FileReadLine(f, line, sizeof line), 3);
    EXPECT_STREQ(line, "ab\n");
    EXPECT_EQ(FileReadLine(f, line, sizeof line), 2);
    EXPECT_STREQ(line, "cd");
    EXPECT_EQ(FileReadLine(f, line, sizeof line), 0);
    EXPECT_STREQ(line, "");
}

TEST(FileAccess, OverlongLineIsCutButConsumed) {
    TempDir dir;
    dir.Write("long.txt", "abcdefghij\nz\n");
    sFileHandle f = FileOpen("long.txt");
    char line[5];
    // 11 is the bytes consumed, the line feed included, while the 5-byte buffer keeps 4 characters
    // and the zero; the next read starts at z.
    EXPECT_EQ(FileReadLine(f, line, sizeof line), 11);
    EXPECT_STREQ(line, "abcd");
    EXPECT_EQ(FileReadLine(f, line, sizeof line), 2);
    EXPECT_STREQ(line, "z\n");
}

TEST(FileAccess, EmptyFileOpensAndMissingFileIsFatal) {
    TempDir dir;
    dir.Write("empty", "");
    sFileHandle f = OpenDosFile("empty");
    EXPECT_EQ(f.size, 0);
    EXPECT_EQ(f.open, 1);
    ExpectFatal([] { FileOpen("nothing.here"); }, "File not found: nothing.here");
    ExpectFatal([] { OpenDosFile("."); }, ".");  // a directory is not a readable file
}

// Only regular files are read: a FIFO (which would block the program until
// someone wrote to it) is refused at once.
TEST(FileAccess, OnlyRegularFilesAreRead) {
    TempDir dir;
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    ExpectFatal([] { FileOpen("pipe"); }, "Not a regular file: pipe");
}

TEST(FileAccess, NamesFromDataFilesStayInTheDataFolder) {
    const struct {
        const char* name;
        bool stays;
    } cases[] = {{"a.jpg", true},    {"sub/a.jpg", true}, {"./a.jpg", true},     {"..a", true},
                 {"a..b/c", true},   {"", false},         {"/etc/passwd", false}, {"../x.jpg", false},
                 {"a/../../x", false}, {"a/..", false},   {"..", false}};
    for (const auto& c : cases) EXPECT_EQ(StaysInDataFolder(c.name), c.stays) << c.name;
}

}  // namespace

TEST(LineReader, ReadsThroughTheFileLayerAndMissingFileIsFatal) {
    TempDir dir;
    dir.Write("t.txt", "A\nB\n");
    // With true the lines come back lower-cased: A reads as a.
    LineList list = ReadLineFile("t.txt", true);
    EXPECT_EQ(list.FirstLine(), "a");
    EXPECT_EQ(list.NextLine(), "b");
    ExpectFatal([] { ReadLineFile("absent.txt", true); }, "File not found: absent.txt");
}
