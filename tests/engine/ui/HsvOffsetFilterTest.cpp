/*
 * Feeds single pixels with known offsets through the HSV filter and compares the bytes that come
 * out, then checks the cache names built from such offsets. Both tests are tables of cases run in
 * a loop, with a new filter for each case, so no offset carries over from one to the next. The
 * comparisons are exact, so the expected numbers depend on fractions being cut off, not rounded.
 */
#include "engine/ui/HsvOffsetFilter.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using Rgb = std::array<int, 3>;

// Runs one pixel through a new filter and returns its colour. The position (3, 4) and the alpha 77
// are the same in each call: no case varies the position, and 77 must come back whatever the
// offsets are.
Rgb filtered(const Rgb& in, float hue, float saturation, float value)
{
    HsvOffsetFilter filter;
    filter.set(hue, saturation, value);
    std::uint8_t r, g, b, a;
    filter.filter(3.0f, 4.0f, static_cast<std::uint8_t>(in[0]), static_cast<std::uint8_t>(in[1]),
        static_cast<std::uint8_t>(in[2]), 77, r, g, b, a);
    EXPECT_EQ(a, 77) << "alpha passes unchanged";
    return { r, g, b };
}

// Worked by hand through hue, saturation and value (the hue in degrees,
// sector = hue / 60, p = v (1 - s), q = v (1 - s f), t = v (1 - s (1 - f))).
TEST(HsvOffsetFilter, ShiftsHueSaturationAndValue)
{
    struct Case {
        const char* what;
        Rgb in;
        float hue, saturation, value;
        Rgb out;
    };
    // For the grey case with hue 0 the arithmetic is: -1 is raised to 359, 359 / 60 gives sector 5
    // with f = 59/60, and with s = 1 q = 128 (1 - 59/60) = 2.13, stored as 2.
    const Case cases[] = {
        { "no offset", { 255, 0, 0 }, 0, 0, 0, { 255, 0, 0 } },
        { "red + 120 lands on sector 2 with f 0: (p, v, t)", { 255, 0, 0 }, 120, 0, 0, { 0, 255, 0 } },
        { "red + 240, sector 4: (t, p, v)", { 255, 0, 0 }, 240, 0, 0, { 0, 0, 255 } },
        { "red + 60, sector 1: (q, v, p)", { 255, 0, 0 }, 60, 0, 0, { 255, 255, 0 } },
        { "red + 360: a hue of 360 counts as 0", { 255, 0, 0 }, 360, 0, 0, { 255, 0, 0 } },
        { "red - 120 is raised to 240", { 255, 0, 0 }, -120, 0, 0, { 0, 0, 255 } },
        { "cyan is hue 180 (max in green: 2 + (b - r)); + 180 = 360", { 0, 255, 255 }, 180, 0, 0,
            { 255, 0, 0 } },
        { "blue is hue 240; + 180 = 420 is lowered to 60", { 0, 0, 255 }, 180, 0, 0, { 255, 255, 0 } },
        { "magenta is hue -60 + 360 = 300, sector 5: (v, p, q)", { 255, 0, 255 }, 0, 0, 0, { 255, 0, 255 } },
        { "s 0.5: t = p = 0.5, 127.5 truncated", { 255, 0, 0 }, 0, -0.5f, 0, { 255, 127, 127 } },
        { "v 0.5", { 255, 0, 0 }, 0, 0, -0.5f, { 127, 0, 0 } },
        { "value -1 turns black", { 200, 100, 50 }, 0, 0, -1, { 0, 0, 0 } },
        { "saturation -1 turns grey with the value", { 200, 100, 50 }, 0, -1, 0, { 200, 200, 200 } },
        { "saturation and value are clamped to 1", { 255, 0, 0 }, 0, 3, 2, { 255, 0, 0 } },
        { "grey keeps its colour without saturation", { 128, 128, 128 }, 90, 0, 0, { 128, 128, 128 } },
        { "grey has hue -1: + 121 gives 120", { 128, 128, 128 }, 121, 1, 0, { 0, 128, 0 } },
        { "grey with hue 0 gets 359: sector 5, q = v / 60", { 128, 128, 128 }, 0, 1, 0, { 128, 0, 2 } },
        { "black stays black", { 0, 0, 0 }, 121, 1, 0, { 0, 0, 0 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(filtered(c.in, c.hue, c.saturation, c.value), c.out) << c.what;
}

TEST(HsvOffsetFilter, CacheNamesTruncateTheMagnitudesComputedInFloat)
{
    struct Case {
        float hue, saturation, value;
        const char* name;
    };
    // The hue counts from 180, saturation and value from 100 percent, and the sign is dropped: 180
    // - 200 = -20 is written as 20, 100 - 150 = -50 as 50. Fractions are cut off, so 180.9 gives
    // 180 and 0.1 percent gives 0.
    const Case cases[] = {
        { 0, 0, 0, "fish1_H_180_S_100_V_100" },
        { 20, 0, 0, "fish1_H_200_S_100_V_100" },
        { 0, -0.3f, -0.3f, "fish1_H_180_S_70_V_70" }, // 69 if computed in double
        { -200, 0, 0, "fish1_H_20_S_100_V_100" },
        { 0, -1.5f, 0.25f, "fish1_H_180_S_50_V_125" },
        { 0.9f, 0, -0.999f, "fish1_H_180_S_100_V_0" },
    };
    for (const Case& c : cases) {
        HsvOffsetFilter filter;
        filter.set(c.hue, c.saturation, c.value);
        EXPECT_EQ(filter.cacheName("fish1"), c.name);
    }
}

} // namespace
