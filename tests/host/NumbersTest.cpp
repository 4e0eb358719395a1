/*
 * Pins down how host::atoi, host::atof and host::scan turn text into numbers, mostly as tables of
 * input and expected result. The two converters skip leading white space, read as far as the text
 * still makes a number and yield 0 when nothing does. scan fills its pointers in the order of the
 * format and returns how many it filled, or -1 when the text ends before the first field. The last
 * test changes the numeric locale, which the whole process shares, and sets "C" again at its end.
 */
#include "host/Numbers.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>

namespace {

TEST(Numbers, AtoiReadsSpacesSignAndDigitsOnly)
{
    // Reading stops at the first byte that is no digit, so "3.9" gives 3 and "0x10" gives 0, and a
    // sign counts only directly before a digit. Wrapping keeps the low 32 bits: 4294967297 is 2^32
    // + 1 and leaves 1.
    const struct {
        const char* text;
        int value;
    } cases[] = {
        { "12abc", 12 },
        { " 7", 7 },
        { "\t\n\v\f\r 42", 42 },
        { "", 0 },
        { "abc", 0 },
        { "-5", -5 },
        { "+5", 5 },
        { "- 5", 0 },
        { "--1", 0 },
        { "3.9", 3 },
        { "1e3", 1 },
        { "0x10", 0 },
        { "nan", 0 },
        { "007", 7 },
        // The original runtime's value wraps at 32 bits.
        { "2147483647", 2147483647 },
        { "2147483648", -2147483647 - 1 },
        { "4294967297", 1 },
        { "-2147483648", -2147483647 - 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::atoi(c.text), c.value) << '"' << c.text << '"';
}

TEST(Numbers, AtofReadsDecimalNumbersOnly)
{
    // An exponent counts only with a digit in it: "1e+" and "2e-x" fall back to the number before
    // the "e". The hexadecimal, "nan" and "inf" forms that the C library's atof takes must not be
    // read here.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        { "1e3", 1000.0 },
        { "12abc", 12.0 },
        { " 7", 7.0 },
        { "", 0.0 },
        { "abc", 0.0 },
        { "nan", 0.0 },
        { "inf", 0.0 },
        { "-infinity", 0.0 },
        { "0x10", 0.0 },
        { "0x1p3", 0.0 },
        { "-.5", -0.5 },
        { "5.", 5.0 },
        { ".", 0.0 },
        { "+3.25", 3.25 },
        { "1E-2", 0.01 },
        { "1.5e3x", 1500.0 },
        { "1e", 1.0 },
        { "1e+", 1.0 },
        { "2e-x", 2.0 },
        { "e5", 0.0 },
        { "- 1", 0.0 },
        { "0.1", 0.1 },
        { "1,5", 1.0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::atof(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(host::atof("1e400"), std::numeric_limits<double>::infinity());
    // The comparison holds for a negative zero too, so the sign of the underflowed result is left
    // open.
    EXPECT_EQ(host::atof("-1e-400"), 0.0);
}

TEST(Numbers, ScanStopsAtTheFirstFieldNotSupplied)
{
    const float unset = -99.0f;
    // White space is skipped before a number but not before a literal character: "1, 2" fills two
    // fields, while "1 ,2" stops at the space after one and " (1,2)" fills none. A mismatch before
    // the first field gives 0; only text that has run out, as "(" has after its bracket, gives -1.
    const struct {
        const char* text;
        const char* format;
        int result;
        float a, b, c;
    } cases[] = {
        { "1,0.5,0", "%f,%f,%f", 3, 1.0f, 0.5f, 0.0f },
        { "1,2", "%f,%f,%f", 2, 1.0f, 2.0f, unset },
        { "5", "%f,%f", 1, 5.0f, unset, unset },
        { "1, 2", "%f,%f", 2, 1.0f, 2.0f, unset },
        { "1 ,2", "%f,%f", 1, 1.0f, unset, unset },
        { "1;2", "%f,%f", 1, 1.0f, unset, unset },
        { "x,2", "%f,%f", 0, unset, unset, unset },
        { "nan,2", "%f,%f", 0, unset, unset, unset },
        { "0x10", "%f", 1, 0.0f, unset, unset },
        { "1e3", "%f", 1, 1000.0f, unset, unset },
        { "", "%f", -1, unset, unset, unset },
        { "   ", "%f", -1, unset, unset, unset },
        { "(1,2)", "(%f,%f)", 2, 1.0f, 2.0f, unset },
        { "(1", "(%f,%f)", 1, 1.0f, unset, unset },
        { " (1,2)", "(%f,%f)", 0, unset, unset, unset },
        { "(", "(%f,%f)", -1, unset, unset, unset },
        { "1 2", "%f %f", 2, 1.0f, 2.0f, unset },
        { "12", "%f %f", 1, 12.0f, unset, unset },
    };
    for (const auto& c : cases) {
        float v[3] = { unset, unset, unset };
        // Formats with fewer than three fields still get all three pointers, so surplus pointers
        // must be accepted and left unwritten.
        EXPECT_EQ(host::scan(c.text, c.format, &v[0], &v[1], &v[2]), c.result) << c.text;
        EXPECT_EQ(v[0], c.a) << c.text;
        EXPECT_EQ(v[1], c.b) << c.text;
        EXPECT_EQ(v[2], c.c) << c.text;
    }
}

TEST(Numbers, ScanReadsIntegers)
{
    // -7 marks a variable that was not written. "1.5:2" fills only the minutes, because %d stops
    // at the point and the colon then fails to match. "+:1" gives 0, not -1: a sign without digits
    // is a mismatch, not the end of the text.
    const struct {
        const char* text;
        int result;
        int minutes, seconds;
    } cases[] = {
        { "1:30", 2, 1, 30 },
        { "-1:-30", 2, -1, -30 },
        { " 2 : 5", 1, 2, -7 },
        { "2: 5", 2, 2, 5 },
        { "1.5:2", 1, 1, -7 },
        { "90", 1, 90, -7 },
        { "1:", 1, 1, -7 },
        { ":30", 0, -7, -7 },
        { "", -1, -7, -7 },
        { "+:1", 0, -7, -7 },
    };
    for (const auto& c : cases) {
        int minutes = -7;
        int seconds = -7;
        EXPECT_EQ(host::scan(c.text, "%d:%d", &minutes, &seconds), c.result) << c.text;
        EXPECT_EQ(minutes, c.minutes) << c.text;
        EXPECT_EQ(seconds, c.seconds) << c.text;
    }
}

TEST(Numbers, ScanMismatchedFieldIsAProgrammingError)
{
    int i = 0;
    float f = 0;
    // The pointer's type must fit the conversion, and each conversion reached needs a pointer:
    // here an int meets %f, then the second %d has nothing to fill.
    EXPECT_THROW(host::scan("1", "%f", &i), std::logic_error);
    EXPECT_THROW(host::scan("1 2", "%d %d", &i), std::logic_error);
    EXPECT_EQ(host::scan("7", "%d", &i), 1);
    EXPECT_EQ(host::scan("7.5", "%f", &f), 1);
}

// A process locale whose decimal point is a comma must not change what the
// data files read. The locale is compiled for the test when the system has
// localedef; without it the test is skipped.
TEST(Numbers, ReadingIgnoresTheProcessLocale)
{
    TempDir dir;
    dir.write(
        "comma.src", "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3\nEND LC_NUMERIC\n");
    const std::string command = "localedef -c -i '" + dir.path() + "/comma.src' -f ANSI_X3.4-1968 '"
        + dir.path() + "/comma' >/dev/null 2>&1";
    // The command's result is not checked; whether setlocale can load the locale decides if the
    // test goes on.
    [[maybe_unused]] const int built = std::system(command.c_str());
    // LOCPATH tells the C library where to look for compiled locales. It is needed only while
    // setlocale loads this one, so it is removed directly afterwards.
    setenv("LOCPATH", dir.path().c_str(), 1);
    const bool changed = std::setlocale(LC_NUMERIC, "comma") != nullptr;
    unsetenv("LOCPATH");
    if (!changed)
        GTEST_SKIP() << "no localedef to build a comma locale";
    // The C library's own atof must stop at the point here; otherwise the checks below would pass
    // without proving anything.
    ASSERT_EQ(std::atof("1.5"), 1.0) << "the comma locale is not in effect";

    EXPECT_EQ(host::atof("1.5"), 1.5);
    EXPECT_EQ(host::atof("1,5"), 1.0);
    float x = 0;
    float y = 0;
    EXPECT_EQ(host::scan("2.25,3.5", "%f,%f", &x, &y), 2);
    EXPECT_EQ(x, 2.25f);
    EXPECT_EQ(y, 3.5f);
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace
