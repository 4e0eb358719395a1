/*
 * Checks how XmlHandler's static getters turn an attribute's text into a value, and when they fall
 * back on the caller's default. Most tests run a table of texts through with(), which builds the
 * attributes, and compare each result with its row. An absent attribute gives the default
 * throughout; what an empty or malformed text gives depends on the getter.
 */
#include "engine/core/XmlHandler.h"

#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The attributes of one tag with "v" set to the text, or none.
XmlAttributes with(std::optional<std::string> text)
{
    XmlAttributes attributes { { "other", "5" } };
    // An empty text still sets "v"; only nullopt leaves it out. getString, for one, tells the two
    // apart.
    if (text)
        attributes["v"] = *text;
    return attributes;
}

TEST(XmlHandler, GetBoolTakesOnlyLowerCaseWords)
{
    // "True" is paired with a default of false and "TRUE" with true: an unmatched text gives the
    // default back, not a fixed false.
    const struct {
        std::optional<std::string> text;
        bool defaultValue, value;
    } cases[] = {
        { "true", false, true },
        { "false", true, false },
        { "True", false, false },
        { "TRUE", true, true },
        { "1", false, false },
        { " true", false, false },
        { "", true, true },
        { std::nullopt, true, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(XmlHandler::getBool(with(c.text), "v", c.defaultValue), c.value) << c.text.value_or("none");
}

TEST(XmlHandler, GetStringAndNamesAreExact)
{
    EXPECT_EQ(XmlHandler::getString(with(" Text "), "v", "d"), " Text ");
    EXPECT_EQ(XmlHandler::getString(with(""), "v", "d"), "");
    EXPECT_EQ(XmlHandler::getString(with(std::nullopt), "v", "d"), "d");
    // Names are matched by case: "V" misses "v", as "Other" misses "other" below.
    EXPECT_EQ(XmlHandler::getString(with("x"), "V", "d"), "d");
    EXPECT_EQ(XmlHandler::getInt(with("1"), "Other", 9), 9);
}

TEST(XmlHandler, GetIntAndGetFloatReadPartialNumbers)
{
    // Text without a leading number reads as 0, not as the default. In "1e3" the integer stops at
    // the 'e' and gives 1, while the float takes the exponent and gives 1000.
    const struct {
        std::optional<std::string> text;
        int integer;
        float real;
    } cases[] = {
        { "12abc", 12, 12.0f },
        { " 7", 7, 7.0f },
        { "", 0, 0.0f },
        { "abc", 0, 0.0f },
        { "1e3", 1, 1000.0f },
        { "0x10", 0, 0.0f },
        { "nan", 0, 0.0f },
        { "inf", 0, 0.0f },
        { "-2.75", -2, -2.75f },
        { "0.1", 0, 0.1f },
        { std::nullopt, -4, 2.5f },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XmlHandler::getInt(with(c.text), "v", -4), c.integer) << c.text.value_or("none");
        EXPECT_EQ(XmlHandler::getFloat(with(c.text), "v", 2.5f), c.real) << c.text.value_or("none");
    }
}

TEST(XmlHandler, GetRangeKeepsTheDefaultForNumbersNotGiven)
{
    // After an opening bracket each end is read by itself: "(1)" sets min to 1 and leaves max at
    // 20. Any other text sets both ends to one number, or to the default's min if it has none, so
    // "abc" gives 10 and 10.
    const struct {
        std::optional<std::string> text;
        float min, max;
    } cases[] = {
        { "3", 3, 3 },
        { "(1,2)", 1, 2 },
        { "(1, 2)", 1, 2 },
        { "(1)", 1, 20 },
        { "(1;2)", 1, 20 },
        { "(x,2)", 10, 20 },
        { "()", 10, 20 },
        { "abc", 10, 10 },
        { "", 10, 10 },
        { " (1,2)", 10, 10 },
        { "1,2", 1, 1 },
        { "12abc", 12, 12 },
        { std::nullopt, 10, 20 },
    };
    for (const auto& c : cases) {
        const Vec2 range = XmlHandler::getRange(with(c.text), "v", Vec2(10, 20));
        EXPECT_EQ(range.x, c.min) << c.text.value_or("none");
        EXPECT_EQ(range.y, c.max) << c.text.value_or("none");
    }
}

TEST(XmlHandler, GetTimeNeedsMinutesAndSeconds)
{
    // Whole minutes x 60 + whole seconds. The sign belongs to the minutes alone, so "-1:30" is -60
    // + 30 = -30, and seconds may pass 59.
    const struct {
        std::optional<std::string> text;
        float seconds;
    } cases[] = {
        { "1:30", 90 },
        { "0:05", 5 },
        { "2:5", 125 },
        { "10:0", 600 },
        { "0:90", 90 },
        { "-1:30", -30 },
        { "1:30.5", 90 },
        { "90", -1 },
        { "1:", -1 },
        { ":30", -1 },
        { "1.5:30", -1 },
        { "", -1 },
        { "abc", -1 },
        { std::nullopt, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(XmlHandler::getTime(with(c.text), "v", -1), c.seconds) << c.text.value_or("none");
}

TEST(XmlHandler, GetVec2AndGetColorKeepTheDefaultForComponentsNotGiven)
{
    // Reading stops at the first component that fails: "5,x,1" keeps 8 and 9 although its third
    // part is a number. The space before the second comma of "-1e1, .25 ,3" likewise leaves z at
    // 9.
    const struct {
        std::optional<std::string> text;
        float x, y, z;
    } cases[] = {
        { "1,0.5,0", 1, 0.5f, 0 },
        { "5", 5, 8, 9 },
        { "5,", 5, 8, 9 },
        { "5,x,1", 5, 8, 9 },
        { "x,1,1", 7, 8, 9 },
        { "-1e1, .25 ,3", -10, 0.25f, 9 },
        { "", 7, 8, 9 },
        { std::nullopt, 7, 8, 9 },
    };
    for (const auto& c : cases) {
        const Vec2 v = XmlHandler::getVec2(with(c.text), "v", Vec2(7, 8));
        EXPECT_EQ(v.x, c.x) << c.text.value_or("none");
        EXPECT_EQ(v.y, c.y) << c.text.value_or("none");
        const Vec3 colour = XmlHandler::getColor(with(c.text), "v", Vec3(7, 8, 9));
        EXPECT_EQ(colour.x, c.x) << c.text.value_or("none");
        EXPECT_EQ(colour.y, c.y) << c.text.value_or("none");
        EXPECT_EQ(colour.z, c.z) << c.text.value_or("none");
    }
}

} // namespace
