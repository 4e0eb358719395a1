#include "engine/core/Random.h"
#include "engine/core/Vec2.h"
#include "host/CRuntime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace {

// The seed after which host::rand() returns r: the state that gives r is
// r << 16, and one step of the generator is undone with the inverse of its
// (odd) multiplier modulo 2^32.
std::uint32_t seedFor(int r)
{
    const std::uint32_t a = 214013u;
    std::uint32_t inverse = a;
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - a * inverse;
    return ((std::uint32_t(r) << 16) - 2531011u) * inverse;
}

int drawInt(int r, int lo, int hi)
{
    host::srand(seedFor(r));
    return randomInt(lo, hi);
}

float drawFloat(int r, float lo, float hi)
{
    host::srand(seedFor(r));
    return randomFloat(lo, hi);
}

TEST(Random, SeedHelperProducesTheDrawAsked)
{
    for (int r : { 0, 1, 16383, 32767 }) {
        host::srand(seedFor(r));
        EXPECT_EQ(host::rand(), r);
    }
}

TEST(Random, ScaleIsTheFloatJustBelowOneOver32767)
{
    EXPECT_EQ(double(randomScale), 3.0518509447574615e-05);
    EXPECT_EQ(32767.0 * randomScale, 0.9999999990686774);
}

TEST(Random, PinnedDraws)
{
    struct Case {
        int r, lo, hi, expected;
    };
    for (const Case& c :
        { Case { 32767, 0, 3, 2 }, Case { 0, 0, 3, 0 }, Case { 0, 5, 5, 5 }, Case { 32767, 5, 5, 5 },
            Case { 0, -3, 3, -3 }, Case { 16383, -3, 3, 0 }, Case { 1, -3, 3, -2 }, Case { 32767, -3, 3, 2 },
            Case { 0, 10, 0, 10 }, Case { 32767, 10, 0, 0 }, Case { 32767, 0, 100000, 99999 } })
        EXPECT_EQ(drawInt(c.r, c.lo, c.hi), c.expected) << "r " << c.r << " in " << c.lo << ".." << c.hi;

    EXPECT_EQ(drawFloat(0, 0, 1), 0.0f);
    EXPECT_EQ(drawFloat(32767, 0, 1), 1.0f); // just below 1 in double, 1 once stored
    EXPECT_EQ(drawFloat(16384, 2, 4), float(2.0 + 16384.0 * double(randomScale) * 2.0));
    host::srand(seedFor(32767));
    EXPECT_EQ(Vec2(-1, 1).randomInRange(), 1.0f);
}

// Over every draw the generator can give, randomInt(0, n) picks 0 to n - 1
// and never n; a range across 0 gives its lowest value only for r = 0.
TEST(Random, EveryDrawStaysBelowTheTop)
{
    std::set<int> seen;
    int lowest = 0;
    for (int r = 0; r <= 32767; ++r) {
        seen.insert(drawInt(r, 0, 3));
        lowest += drawInt(r, -3, 3) == -3;
    }
    EXPECT_EQ(seen, (std::set<int> { 0, 1, 2 }));
    EXPECT_EQ(lowest, 1);
}

} // namespace
