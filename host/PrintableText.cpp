/*
 * Makes text fit to show by walking it character by character: printableCharacter measures a valid
 * character at the front, and quote copies it or spells out one byte. quoteBytes and printable
 * differ in the limit and in whether tabs and line breaks survive.
 */
#include "host/PrintableText.h"

#include <cstdio>

namespace host {

namespace {

    // The length of the well-formed UTF-8 character of a printable code
    // point at the start of the text, or 0.
    std::size_t printableCharacter(std::string_view text)
    {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
        // The text must not be empty; the loop in quote sees to that.
        const unsigned char lead = byte(0);
        if (lead >= 0x20 && lead < 0x7F)
            return 1;
        std::size_t length = 0;
        unsigned char low = 0x80; // the second byte's range
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0; // no overlong form
            if (lead == 0xED)
                high = 0x9F; // no surrogate
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            if (lead == 0xF4)
                high = 0x8F; // nothing past U+10FFFF
        }
        // Other lead bytes, such as controls, DEL and stray continuation bytes, still have length
        // 0 here. The size test must come before byte(1) is read.
        if (length == 0 || text.size() < length || byte(1) < low || byte(1) > high)
            return 0;
        for (std::size_t i = 2; i < length; ++i)
            if (byte(i) < 0x80 || byte(i) > 0xBF)
                return 0;
        // U+0080 to U+009F are controls.
        if (lead == 0xC2 && byte(1) < 0xA0)
            return 0;
        return length;
    }

    std::string quote(std::string_view text, std::size_t limit, bool keepLayout)
    {
        std::string out;
        while (!text.empty()) {
            std::size_t length = printableCharacter(text);
            std::string piece(text.substr(0, length));
            if (length == 0) {
                // Only one byte is given up, so a valid character right after a broken one
                // survives: E2 41 becomes "\xE2A".
                length = 1;
                const unsigned char c = static_cast<unsigned char>(text[0]);
                if (keepLayout && (c == '\t' || c == '\n')) {
                    piece = std::string(1, char(c));
                } else {
                    char spelled[5];
                    std::snprintf(spelled, sizeof spelled, "\\x%02X", c);
                    piece = spelled;
                }
            }
            // Pieces are never split, and the dots come on top of the limit: with limit 5, "ab"
            // and a byte 01 give "ab...", as 2 + 4 exceeds 5.
            if (out.size() + piece.size() > limit)
                return out + "...";
            out += piece;
            text.remove_prefix(length);
        }
        return out;
    }

} // namespace

std::string quoteBytes(std::string_view text, std::size_t limit) { return quote(text, limit, false); }

std::string printable(std::string_view text) { return quote(text, std::string::npos, true); }

void tellOnStderr(std::string_view line)
{
    // Mended: messages show their whole text
    std::fprintf(stderr, "%s\n", printable(line).c_str());
    std::fflush(stderr);
}

} // namespace host
