/*
 * Reads decimal integers and floats out of text that need not end in a NUL. The helpers take a
 * position and return how many characters they matched, 0 meaning no number, so atoi, atof and
 * scanFields can share them. Floats are first measured by decimalLength and only then converted,
 * which keeps strtod_l from seeing forms such as hexadecimal or "inf". Bad text shows in the
 * result, while a format that does not fit its fields throws std::logic_error.
 */
#include "host/Numbers.h"

#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <stdexcept>
#include <string>

namespace host {

namespace {

    // Space and the run from tab to carriage return, compared directly so that the process locale
    // has no say.
    bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    bool isDigit(char c) { return c >= '0' && c <= '9'; }

    std::size_t skipSpace(std::string_view text, std::size_t at)
    {
        while (at < text.size() && isSpace(text[at]))
            ++at;
        return at;
    }

    // The length of the decimal number starting at `at` (sign, digits, point,
    // digits, exponent), 0 when none starts there. An exponent without digits
    // is not part of the number.
    // Quirk: numbers read decimal only
    std::size_t decimalLength(std::string_view text, std::size_t at)
    {
        std::size_t i = at;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t digits = 0;
        for (; i < text.size() && isDigit(text[i]); ++i)
            ++digits;
        if (i < text.size() && text[i] == '.')
            for (++i; i < text.size() && isDigit(text[i]); ++i)
                ++digits;
        // One digit on either side of the point is enough: "5." and ".5" both have length 2, while
        // "-" and "." have none.
        if (digits == 0)
            return 0;
        if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
            // Looks ahead with its own index and moves `i` only once a digit is found, so "2e+"
            // has length 1 and the "e+" stays unread.
            std::size_t e = i + 1;
            if (e < text.size() && (text[e] == '+' || text[e] == '-'))
                ++e;
            if (e < text.size() && isDigit(text[e])) {
                while (e < text.size() && isDigit(text[e]))
                    ++e;
                i = e;
            }
        }
        return i - at;
    }

    // A checked decimal number to double, correctly rounded and in the "C"
    // locale whatever the process has set.
    double toDouble(std::string_view number)
    {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
        // strtod_l needs a terminating NUL, which a string_view does not promise.
        const std::string copy(number);
        return strtod_l(copy.c_str(), nullptr, c);
    }

    // Optional sign and digits at `at`, the value wrapping at 32 bits; the
    // number of characters read, 0 when there are no digits.
    std::size_t readInt(std::string_view text, std::size_t at, int& value)
    {
        std::size_t i = at;
        const bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        const std::size_t first = i;
        // Unsigned arithmetic makes the wrap well defined: "4294967297" gives 1 and "2147483648"
        // gives -2147483648.
        std::uint32_t total = 0;
        for (; i < text.size() && isDigit(text[i]); ++i)
            total = total * 10u + std::uint32_t(text[i] - '0');
        if (i == first)
            return 0;
        // Quirk: integers wrap at 32 bits
        value = int(negative ? 0u - total : total);
        return i - at;
    }

} // namespace

int atoi(std::string_view text)
{
    int value = 0;
    // The returned length can be ignored: without digits readInt leaves the value at 0.
    readInt(text, skipSpace(text, 0), value);
    return value;
}

double atof(std::string_view text)
{
    const std::size_t at = skipSpace(text, 0);
    const std::size_t length = decimalLength(text, at);
    return length ? toDouble(text.substr(at, length)) : 0.0;
}

// Walks the format while `at` moves through the text. With "%d,%f" and "12, 3.5" it stores 12,
// matches the comma, skips the space, stores 3.5 and returns 2; with "12;3" it stops at the
// semicolon and returns 1. Fields not reached keep their old values.
int scanFields(std::string_view text, std::string_view format, const ScanField* fields, int count)
{
    std::size_t at = 0;
    int stored = 0;
    for (std::size_t f = 0; f < format.size(); ++f) {
        const char directive = format[f];
        if (isSpace(directive)) {
            at = skipSpace(text, at);
            continue;
        }
        // "%%" stands for one percent sign in the text, and so does a single one at the end of the
        // format.
        if (directive != '%' || f + 1 == format.size() || format[f + 1] == '%') {
            if (directive == '%')
                ++f;
            if (at == text.size())
                return stored ? stored : -1;
            if (text[at] != directive)
                return stored;
            ++at;
            continue;
        }
        const char conversion = format[++f];
        if (stored == count)
            throw std::logic_error("scan: more conversions than fields");
        at = skipSpace(text, at);
        // Text that runs out gives -1 only if nothing was stored, otherwise the count so far.
        if (at == text.size())
            return stored ? stored : -1;
        if (conversion == 'd') {
            // get_if gives null when the field holds the other pointer type, so a mismatch throws
            // before anything is written.
            int* const* out = std::get_if<int*>(&fields[stored]);
            if (!out)
                throw std::logic_error("scan: %d needs an int field");
            int value = 0;
            const std::size_t length = readInt(text, at, value);
            if (!length)
                return stored;
            **out = value;
            at += length;
        } else if (conversion == 'f') {
            float* const* out = std::get_if<float*>(&fields[stored]);
            if (!out)
                throw std::logic_error("scan: %f needs a float field");
            const std::size_t length = decimalLength(text, at);
            if (!length)
                return stored;
            **out = float(toDouble(text.substr(at, length)));
            at += length;
        } else {
            throw std::logic_error("scan: only %d and %f are read");
        }
        ++stored;
    }
    return stored;
}

} // namespace host
