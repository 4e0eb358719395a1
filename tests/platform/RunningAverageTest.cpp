#include "platform/RunningAverage.h"

#include <gtest/gtest.h>

namespace {

TEST(RunningAverage, AveragesTheLastSamplesTruncatingTowardZero)
{
    RunningAverage average(3);
    EXPECT_EQ(average.average(), 0);
    struct Step {
        int push;
        int expected;
    };
    // The ring starts full of zeros; the oldest sample leaves first.
    const Step steps[] = { { 1, 0 }, { 2, 1 }, { 3, 2 }, { 10, 5 }, { -20, -2 }, { -1, -3 } };
    for (Step s : steps) {
        average.push(s.push);
        EXPECT_EQ(average.average(), s.expected) << "after " << s.push;
    }
}

} // namespace
