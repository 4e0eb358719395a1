/*
 * Checks host::quoteBytes and host::printable, which make any bytes fit to show: well-formed UTF-8
 * characters stay, while control characters and malformed bytes become \x and two upper-case hex
 * digits. The two differ in tab and line feed, which printable keeps. quoteBytes can also take a
 * limit, and marks a text cut there with "...".
 */
#include "host/PrintableText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(PrintableText, EveryByteOfNoPrintableCharacterIsSpelledOutAndTheRestKept)
{
    // The s suffix keeps the NUL and what follows it; a plain literal would end there when made a
    // string. Malformed sequences are spelled out byte by byte: E0 9F BF would be U+07FF, which
    // fits in two bytes, ED A0 80 would be the surrogate U+D800, and F4 90 80 80 would be
    // U+110000, one past the last code point.
    const struct {
        const char* what;
        std::string text;
        std::string quoted; // quoteBytes
        std::string shown; // printable: the same but for tabs and line feeds
    } cases[] = {
        { "printable ASCII", "config\\mainMenu.xml: a ~", "config\\mainMenu.xml: a ~",
            "config\\mainMenu.xml: a ~" },
        { "a NUL and the text after it", "menu\0Panel.png"s, "menu\\x00Panel.png", "menu\\x00Panel.png" },
        { "tab and line feed", "a\tb\nc", "a\\x09b\\x0Ac", "a\tb\nc" },
        { "other controls and DEL", "\r\x01\x1B\x1F\x7F", "\\x0D\\x01\\x1B\\x1F\\x7F",
            "\\x0D\\x01\\x1B\\x1F\\x7F" },
        { "two-, three- and four-byte characters", "K\xC3\xBCste \xE2\x82\xAC \xF0\x9F\x90\x9F",
            "K\xC3\xBCste \xE2\x82\xAC \xF0\x9F\x90\x9F", "K\xC3\xBCste \xE2\x82\xAC \xF0\x9F\x90\x9F" },
        { "the first characters past the C1 controls and the last code point", "\xC2\xA0\xF4\x8F\xBF\xBF",
            "\xC2\xA0\xF4\x8F\xBF\xBF", "\xC2\xA0\xF4\x8F\xBF\xBF" },
        { "C1 controls", "\xC2\x80\xC2\x9F", "\\xC2\\x80\\xC2\\x9F", "\\xC2\\x80\\xC2\\x9F" },
        { "lone continuation and bytes never in UTF-8", "\x80\xBF\xC0\xC1\xF5\xFF",
            "\\x80\\xBF\\xC0\\xC1\\xF5\\xFF", "\\x80\\xBF\\xC0\\xC1\\xF5\\xFF" },
        { "overlong forms", "\xC1\xBF\xE0\x9F\xBF\xF0\x8F\xBF\xBF",
            "\\xC1\\xBF\\xE0\\x9F\\xBF\\xF0\\x8F\\xBF\\xBF",
            "\\xC1\\xBF\\xE0\\x9F\\xBF\\xF0\\x8F\\xBF\\xBF" },
        { "a surrogate and a code point past U+10FFFF", "\xED\xA0\x80\xF4\x90\x80\x80",
            "\\xED\\xA0\\x80\\xF4\\x90\\x80\\x80", "\\xED\\xA0\\x80\\xF4\\x90\\x80\\x80" },
        // Lead bytes F5 to F7 would begin characters past U+10FFFF.
        { "lead bytes past F4 with their continuations", "\xF5\x80\x80\x80\xF7\xBF\xBF\xBF",
            "\\xF5\\x80\\x80\\x80\\xF7\\xBF\\xBF\\xBF", "\\xF5\\x80\\x80\\x80\\xF7\\xBF\\xBF\\xBF" },
        // The third byte begins a character of its own.
        { "a later byte above the continuations", "\xE2\x82\xC3\xBC", "\\xE2\\x82\xC3\xBC",
            "\\xE2\\x82\xC3\xBC" },
        { "characters cut short, at the end too", "\xE2\x82x\xF0\x9F\x90", "\\xE2\\x82x\\xF0\\x9F\\x90",
            "\\xE2\\x82x\\xF0\\x9F\\x90" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(host::quoteBytes(c.text), c.quoted);
        EXPECT_EQ(host::printable(c.text), c.shown);
        // Quoted once, a text holds nothing more to quote.
        EXPECT_EQ(host::quoteBytes(c.quoted), c.quoted);
        EXPECT_EQ(host::printable(c.shown), c.shown);
    }
}

TEST(PrintableText, AQuoteIsCutWholeCharactersFirstWhereItWouldPassItsLimit)
{
    // The limit counts bytes of the quoted text, without the dots. "abc\x01" would take 3 + 4 = 7
    // bytes, so it is cut after "abc"; "abcd" and a two-byte character make exactly 6 and stay
    // whole, while "abcde" and the same character make 7 and lose the character.
    const struct {
        std::string text;
        std::size_t limit;
        std::string quoted;
    } cases[] = {
        { "abcdef", 6, "abcdef" },
        { "abcdefg", 6, "abcdef..." },
        // A spelled-out byte or a character of several bytes is not split.
        { "abc\x01", 6, "abc..." },
        { "abcd\xC3\xBC", 6, "abcd\xC3\xBC" },
        { "abcde\xC3\xBC", 6, "abcde..." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(host::quoteBytes(c.text, c.limit), c.quoted);
    }
}

} // namespace
