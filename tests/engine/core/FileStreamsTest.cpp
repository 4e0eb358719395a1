/*
 * Reads and writes real files in a temporary directory to pin what the two streams do with bytes.
 * Input folds CR LF into a single line feed and hands out bytes as 0 to 255, while output stores
 * its bytes unchanged and replaces what was there. A file that cannot be opened and a stream
 * already closed answer with 0 or -1 instead of throwing.
 */
#include "engine/core/FileStreams.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(FileInputStream, ReadsBytesAsCharactersWithLineEndsFolded)
{
    TempDir dir;
    const std::string path = dir.write("Data.xml", "<a>\r\n\xFF</a>\r\n");
    // The file on disk is Data.xml, so this path must be found despite its backslash and capitals.
    FileInputStream byChar(dir.path() + "\\DATA.XML");
    std::string text;
    for (int c; (c = byChar.getChar()) != -1;)
        text += char(c);
    EXPECT_EQ(text, "<a>\n\xFF</a>\n");

    FileInputStream inBlocks(path);
    char buffer[16] = "..";
    EXPECT_EQ(inBlocks.read(buffer, 2, 4), 4);
    EXPECT_EQ(std::string(buffer, 6), "..<a>\n");
    // Sign-extended, this byte would equal -1 and look like the end of the file.
    EXPECT_EQ(inBlocks.getChar(), 0xFF);
    // Six bytes remain on disk, but CR LF counts as one character.
    EXPECT_EQ(inBlocks.read(buffer, 0, 16), 5);
    EXPECT_EQ(std::string(buffer, 5), "</a>\n");
    EXPECT_EQ(inBlocks.read(buffer, 0, 16), 0);
    EXPECT_EQ(inBlocks.getChar(), -1);
}

TEST(FileInputStream, EmptyMissingAndClosedStreamsEndAtOnce)
{
    TempDir dir;
    FileInputStream empty(dir.write("empty.txt", ""));
    EXPECT_EQ(empty.getChar(), -1);

    FileInputStream missing(dir.path() + "/missing.txt");
    char c;
    EXPECT_EQ(missing.getChar(), -1);
    EXPECT_EQ(missing.read(&c, 0, 1), 0);
    EXPECT_EQ(missing.close(), 0);

    FileInputStream closed(dir.write("one.txt", "1"));
    EXPECT_EQ(closed.close(), 0);
    EXPECT_EQ(closed.close(), 0);
    EXPECT_EQ(closed.getChar(), -1);
}

TEST(FileOutputStream, WritesTextAsGivenOverAnyOldContent)
{
    TempDir dir;
    dir.write("Options.xml", "old content that is longer");
    {
        // The block ends the stream, so its destructor has to finish the file before it is read
        // back.
        FileOutputStream out(dir.path() + "\\options.XML");
        EXPECT_EQ(out.write("a\nb\r\n", 5), 5);
        EXPECT_EQ(out.write("c", 0), 0);
    }
    EXPECT_EQ(dir.read("Options.xml"), "a\nb\r\n");

    FileOutputStream nowhere(dir.path() + "\\missing\\options.xml");
    EXPECT_EQ(nowhere.write("a", 1), 0);
    EXPECT_EQ(nowhere.close(), 0);

    FileOutputStream closed(dir.path() + "/new.xml");
    EXPECT_EQ(closed.close(), 0);
    EXPECT_EQ(closed.close(), 0);
    EXPECT_EQ(closed.write("a", 1), 0);
}

} // namespace
