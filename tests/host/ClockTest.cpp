#include "host/SystemClock.h"
#include "host/headless/FakeClock.h"

#include <gtest/gtest.h>

#include <time.h>

namespace {

TEST(FakeClock, TicksWrapWhileTheCounterGoesOn)
{
    host::FakeClock clock(0xFFFFFFFFu - 4); // 5 ms before the wrap
    const std::uint32_t before = clock.ticks();
    const std::uint64_t counterBefore = clock.counter();
    clock.advance(10);
    EXPECT_EQ(clock.ticks(), 5u);
    EXPECT_EQ(std::uint32_t(clock.ticks() - before), 10u);
    EXPECT_EQ(clock.counter() - counterBefore, clock.counterFrequency() / 100);

    clock.advanceMicros(999); // below one millisecond: the ticks stay
    EXPECT_EQ(clock.ticks(), 5u);
    clock.advanceMicros(1);
    EXPECT_EQ(clock.ticks(), 6u);

    clock.set(1000);
    EXPECT_EQ(clock.ticks(), 1000u);
}

// The ticks come from the monotonic clock, not from the program's start, and
// the counter runs with them.
TEST(SystemClock, FollowsTheMonotonicClock)
{
    host::SystemClock clock;
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const std::uint32_t expected = std::uint32_t(std::uint64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000);
    const std::uint32_t ticks = clock.ticks();
    EXPECT_LT(std::uint32_t(ticks - expected), 1000u);

    const std::uint64_t first = clock.counter();
    const std::uint64_t second = clock.counter();
    EXPECT_LE(first, second);
    const std::uint32_t counterMs = std::uint32_t(first / (clock.counterFrequency() / 1000));
    EXPECT_LT(std::uint32_t(counterMs - ticks), 1000u);
}

} // namespace
