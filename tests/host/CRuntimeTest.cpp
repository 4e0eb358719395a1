#include "host/CRuntime.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

std::vector<int> draws(int n)
{
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        out.push_back(host::rand());
    return out;
}

TEST(CRuntime, RandMatchesTheOriginalSequence)
{
    host::srand(1);
    EXPECT_EQ(draws(5), (std::vector<int> { 41, 18467, 6334, 26500, 19169 }));
    host::srand(1); // seeding again restarts it
    EXPECT_EQ(draws(2), (std::vector<int> { 41, 18467 }));
}

TEST(CRuntime, RandStateWrapsAndResultsKeepFifteenBits)
{
    // 0xFFFFFFFF * 214013 + 2531011 wraps to 2316998, whose bits 16 up are 35.
    host::srand(0xFFFFFFFFu);
    EXPECT_EQ(host::rand(), 35);
    // This seed leads to the state 0xFFFFFFFF: the top bit is dropped.
    host::srand(0xE7BDC4ECu);
    EXPECT_EQ(host::rand(), 32767);
}

TEST(CRuntime, ScriptedSourceStandsInWithoutMovingTheGenerator)
{
    host::srand(1);
    EXPECT_EQ(host::rand(), 41);
    int next = 32767;
    host::setRandSource([&] { return next--; });
    EXPECT_EQ(draws(3), (std::vector<int> { 32767, 32766, 32765 }));
    host::setRandSource({});
    EXPECT_EQ(draws(2), (std::vector<int> { 18467, 6334 })) << "the sequence goes on where it was";
}

// In a fresh process, as the first draw of all: the state starts at 1.
TEST(CRuntimeDeathTest, RandBeforeAnySeedActsAsSeedOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::vector<int> first = draws(3);
            std::exit(first == std::vector<int> { 41, 18467, 6334 } ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Run apart: were a trap left armed, the division would kill the process.
TEST(CRuntimeDeathTest, MaskedTrapsGiveInfinityAndNaN)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            feenableexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
            host::maskFloatingPointTraps();
            volatile double zero = 0.0;
            const double inf = 1.0 / zero;
            const double nan = zero / zero;
            std::exit(fegetexcept() == 0 && std::isinf(inf) && std::isnan(nan) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
