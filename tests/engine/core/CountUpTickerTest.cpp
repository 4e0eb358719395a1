/*
 * Drives the ticker with chosen frame times and compares the values it emits. Counting connects
 * the ticker to a Recorder, and its step makes one update and returns what that update alone
 * emitted. A test calls init, then start, then step, since init by itself leaves the ticker idle.
 * The single tests cover the delay, the start and the end, while the table of runs covers the size
 * of the steps.
 */
#include "engine/core/CountUpTicker.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

struct Recorder : Trackable {
    void onValue(int v) { values.push_back(v); }
    std::vector<int> values;
};

struct Counting {
    CountUpTicker ticker;
    Recorder out;
    // The ticker is given the address of this object's own recorder, so each test makes its
    // Counting in place and does not copy it.
    Counting() { ticker.connect(&out, &Recorder::onValue); }

    // Updates with the given frame time; returns what that update emitted.
    std::vector<int> step(float dt)
    {
        // Cleared first, so that an empty result means this update emitted nothing.
        out.values.clear();
        ticker.update(UpdateContext { 0, 0, dt });
        return out.values;
    }
};

// Each value takes 3 * 0.04 = 0.12 s. If the spare 0.02 s were carried over, by the third value at
// the latest one would come on the second frame.
TEST(CountUpTicker, StepsOncePerElapsedDelayThenRepeatsTheTarget)
{
    Counting c;
    c.ticker.init(0, 5, 0.1f, false);
    c.ticker.start();
    // 0.04 s frames: the 0.1 s delay passes on every third frame, and the
    // time left over is dropped.
    for (int value = 1; value <= 5; ++value) {
        EXPECT_TRUE(c.step(0.04f).empty());
        EXPECT_TRUE(c.step(0.04f).empty());
        EXPECT_FALSE(c.ticker.isFinished());
        EXPECT_EQ(c.step(0.04f), std::vector<int> { value });
    }
    EXPECT_TRUE(c.ticker.isFinished());
    // Once finished, the ticker emits the target on each update, even when no time has passed.
    EXPECT_EQ(c.step(0.0f), std::vector<int> { 5 });
    EXPECT_EQ(c.step(0.0f), std::vector<int> { 5 });
}

TEST(CountUpTicker, OneStepPerUpdateHoweverLongTheFrame)
{
    Counting c;
    c.ticker.init(0, 3, 0.1f, false);
    c.ticker.start();
    // The frame is as long as ten delays, yet it gives a single value.
    EXPECT_EQ(c.step(1.0f), std::vector<int> { 1 });
    EXPECT_EQ(c.step(1.0f), std::vector<int> { 2 });
}

TEST(CountUpTicker, IdleUntilStartedAndAgainAfterInit)
{
    Counting c;
    c.ticker.init(0, 5, 0.1f, false);
    EXPECT_TRUE(c.step(1.0f).empty());
    c.ticker.start();
    EXPECT_EQ(c.step(1.0f), std::vector<int> { 1 });
    c.ticker.init(10, 20, 0.1f, false);
    // A ticker still running would emit here, as 1 s is well past the delay: init has stopped it.
    EXPECT_TRUE(c.step(1.0f).empty());
    EXPECT_FALSE(c.ticker.isFinished());
}

TEST(CountUpTicker, EqualEndsEmitAndFinishOnTheFirstUpdate)
{
    Counting c;
    c.ticker.init(7, 7, 10.0f, false);
    c.ticker.start();
    // With equal ends the 10 s delay is not waited for, so a frame of no length is enough.
    EXPECT_EQ(c.step(0.0f), std::vector<int> { 7 });
    EXPECT_TRUE(c.ticker.isFinished());
}

struct TickerRun {
    int from, to;
    bool accelerate;
    int maxStepDigits;
    std::vector<int> values; // every value emitted until the target is reached
};

class CountUpTickerRun : public ::testing::TestWithParam<TickerRun> { };

TEST_P(CountUpTickerRun, EmitsEveryValueOnTheWay)
{
    const TickerRun& run = GetParam();
    Counting c;
    c.ticker.init(run.from, run.to, 0.5f, run.accelerate);
    c.ticker.setMaxStepDigits(run.maxStepDigits);
    c.ticker.start();
    std::vector<int> all;
    // Each 1 s frame passes the 0.5 s delay and so gives one value. The bound on i ends the loop
    // even if the ticker never finishes.
    for (std::size_t i = 0; i < run.values.size() && !c.ticker.isFinished(); ++i) {
        const std::vector<int> got = c.step(1.0f);
        all.insert(all.end(), got.begin(), got.end());
    }
    EXPECT_EQ(all, run.values);
    EXPECT_TRUE(c.ticker.isFinished());
}

// Both ends are included, so last must not be below first.
std::vector<int> upFrom(int first, int last)
{
    std::vector<int> v(last - first + 1);
    std::iota(v.begin(), v.end(), first);
    return v;
}

// An accelerated step is the largest power of ten below the distance left, but at least 1 and at
// most as many digits as allowed. From 0 to 1234 it is 1000, then 100 with 234 left, 10 with 34
// left and 1 with 4 left.
INSTANTIATE_TEST_SUITE_P(Runs, CountUpTickerRun,
    ::testing::Values(
        TickerRun { 0, 1234, true, 4, { 1000, 1100, 1200, 1210, 1220, 1230, 1231, 1232, 1233, 1234 } },
        TickerRun { 50, 0, true, 4, { 40, 30, 20, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 } },
        TickerRun { 0, 11, true, 4, { 10, 11 } }, // 11 away: steps of 10
        TickerRun { 0, 10, true, 4, upFrom(1, 10) }, // 10 away: steps of 1
        TickerRun { 0, 101, true, 4, { 100, 101 } },
        TickerRun { 0, 100, true, 4,
            { 10, 20, 30, 40, 50, 60, 70, 80, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100 } },
        // never above 1000 with the default of 4 digits
        TickerRun { 0, 12345, true, 4,
            { 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 11000, 12000, 12100, 12200, 12300,
                12310, 12320, 12330, 12340, 12341, 12342, 12343, 12344, 12345 } },
        TickerRun { 0, 15, true, 1, upFrom(1, 15) }, TickerRun { 0, 15, false, 4, upFrom(1, 15) },
        TickerRun { -3, -6, false, 4, { -4, -5, -6 } }));

} // namespace
