/*
 * Checks that TextReader turns each CR LF pair into a single LF and passes other bytes through.
 * The same file is read byte by byte with getChar and in blocks of several sizes with read, and
 * both ways must give the same text. Reading uses a reader up, so each pass opens a new one.
 */
#include "host/TextReader.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string readByChar(host::TextReader& reader)
{
    // The result stays an int until it is known not to be -1: as a signed char, the byte 0xFF
    // would look like the end.
    std::string text;
    for (int c; (c = reader.getChar()) != -1;)
        text += char(c);
    return text;
}

std::string readInBlocks(host::TextReader& reader, std::size_t block)
{
    std::string text;
    std::string buffer(block, '\0');
    for (std::size_t n; (n = reader.read(buffer.data(), block)) > 0;)
        text.append(buffer, 0, n);
    return text;
}

TEST(TextReader, FoldsCrLfAndKeepsEverythingElse)
{
    // Only a CR directly before an LF goes: CR CR LF keeps its first CR. The explicit length 6
    // carries the string past its zero byte.
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        { "a\r\nb\r\n", "a\nb\n" },
        { "a\rb\r", "a\rb\r" },
        { "\r\r\n\n\r", "\r\n\n\r" },
        { "\n\r", "\n\r" },
        { std::string("a\x1A"
                      "b\0c\xFF",
              6),
            std::string("a\x1A"
                        "b\0c\xFF",
                6) },
        { "", "" },
    };
    TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir.write("t.txt", c.bytes);
        host::TextReader byChar(path);
        EXPECT_EQ(readByChar(byChar), c.text);
        for (std::size_t block : { 1, 2, 3, 64 }) {
            host::TextReader inBlocks(path);
            EXPECT_EQ(readInBlocks(inBlocks, block), c.text) << "blocks of " << block;
        }
    }
}

// Line ends fall on every offset, so some CR LF pair straddles each refill of
// whatever buffer lies beneath.
TEST(TextReader, FoldsPairsAcrossBufferRefills)
{
    std::string bytes;
    std::string text;
    // Seven lines take 35 bytes, and byte 4095 is a CR (35 x 117 = 4095), so its LF opens the
    // second 4096-byte block.
    for (int i = 0; bytes.size() < 70000; ++i) {
        const std::string line(std::size_t(i % 7), 'x');
        bytes += line + "\r\n";
        text += line + "\n";
    }
    TempDir dir;
    const std::string path = dir.write("long.txt", bytes);
    host::TextReader byChar(path);
    EXPECT_EQ(readByChar(byChar), text);
    for (std::size_t block : { 1, 4095, 4096, 5000, 65536 }) {
        host::TextReader inBlocks(path);
        EXPECT_EQ(readInBlocks(inBlocks, block), text) << "blocks of " << block;
    }
}

TEST(TextReader, MissingFileReadsNothing)
{
    TempDir dir;
    host::TextReader reader(dir.path() + "/none.txt");
    EXPECT_FALSE(reader.isOpen());
    EXPECT_EQ(reader.getChar(), -1);
    char c;
    EXPECT_EQ(reader.read(&c, 1), 0u);
    EXPECT_EQ(reader.close(), 0);
}

} // namespace
