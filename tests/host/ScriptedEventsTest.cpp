/*
 * Checks how scripted messages and actions reach a game loop, on a fake clock, so times can be
 * compared to the exact tick. Each test builds a FakeClock, hands it to a ScriptedEvents, fills
 * that by schedule, post or postQuit, and then calls wait, peek or get. The clock is shared: wait
 * and get move it forward themselves, and the tests read it back to see how far.
 */
#include "host/headless/ScriptedEvents.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using host::Message;
using host::MessageType;

Message key(int code)
{
    Message m { MessageType::KeyDown, 1 };
    m.code = code;
    return m;
}

// The clock starts at 1000. scriptedAt and clockAfter are absolute ticks, while timeout counts
// from the start: 33 ends at 1033.
struct WaitCase {
    const char* name;
    int scriptedAt; // -1: nothing scripted
    unsigned timeout;
    std::uint32_t clockAfter;
    bool messageAfter;
};

class ScriptedEventsWait : public testing::TestWithParam<WaitCase> { };

TEST_P(ScriptedEventsWait, MovesTheClockToTheEarlierOfTimeoutAndNextMessage)
{
    const WaitCase& c = GetParam();
    host::FakeClock clock(1000);
    host::ScriptedEvents events(clock);
    // The sign is tested before the cast, as -1 would turn into the tick 0xFFFFFFFF and schedule a
    // message after all.
    if (c.scriptedAt >= 0)
        events.schedule(static_cast<std::uint32_t>(c.scriptedAt), key(65));

    events.wait(c.timeout);

    EXPECT_EQ(clock.ticks(), c.clockAfter);
    Message m;
    EXPECT_EQ(events.peek(m), c.messageAfter);
}

// On a tie at 1033 the message counts as due. One scripted for 990 is delivered without turning
// the clock back from 1000.
INSTANTIATE_TEST_SUITE_P(Cases, ScriptedEventsWait,
    testing::Values(WaitCase { "nothingScripted", -1, 33, 1033, false },
        WaitCase { "messageBeforeTimeout", 1010, 33, 1010, true },
        WaitCase { "messageAtTimeout", 1033, 33, 1033, true },
        WaitCase { "messageAfterTimeout", 1050, 33, 1033, false },
        WaitCase { "messageAlreadyDue", 990, 33, 1000, true },
        WaitCase { "zeroTimeout", 1050, 0, 1000, false }),
    [](const testing::TestParamInfo<WaitCase>& info) { return info.param.name; });

TEST(ScriptedEvents, WaitReturnsAtOnceWhileAMessageIsQueued)
{
    host::FakeClock clock(0);
    host::ScriptedEvents events(clock);
    events.post(key(65));
    events.wait(33);
    EXPECT_EQ(clock.ticks(), 0u);
}

TEST(ScriptedEvents, PeekKeepsGetRemovesInScriptOrder)
{
    host::FakeClock clock(0);
    host::ScriptedEvents events(clock);
    // Scheduled out of time order on purpose; the two at tick 10 must keep the order they were
    // added in.
    events.schedule(20, key(3));
    events.schedule(10, key(1));
    events.schedule(10, key(2));
    clock.advance(25);

    Message m;
    ASSERT_TRUE(events.peek(m));
    EXPECT_EQ(m.code, 1);
    ASSERT_TRUE(events.peek(m));
    EXPECT_EQ(m.code, 1);
    for (int expected : { 1, 2, 3 }) {
        ASSERT_TRUE(events.get(m));
        EXPECT_EQ(m.code, expected);
    }
    EXPECT_FALSE(events.peek(m));
}

TEST(ScriptedEvents, GetJumpsToTheNextScriptedMessage)
{
    host::FakeClock clock(0);
    host::ScriptedEvents events(clock);
    events.schedule(500, key(7));
    Message m;
    ASSERT_TRUE(events.get(m));
    EXPECT_EQ(m.code, 7);
    EXPECT_EQ(clock.ticks(), 500u);
}

TEST(ScriptedEvents, ActionsRunInTurnAndGetMovesPastOnesThatPostNothing)
{
    host::FakeClock clock(0);
    host::ScriptedEvents events(clock);
    std::vector<std::uint32_t> ran;
    events.schedule(10, key(1));
    // The action's post must land between codes 1 and 3, though all three belong to tick 10.
    events.schedule(10, [&] {
        ran.push_back(clock.ticks());
        events.post(key(2));
    });
    events.schedule(10, key(3));
    events.schedule(30, [&] { ran.push_back(clock.ticks()); });
    events.schedule(40, key(4));

    Message m;
    for (int expected : { 1, 2, 3, 4 }) {
        ASSERT_TRUE(events.get(m));
        EXPECT_EQ(m.code, expected);
    }
    EXPECT_EQ(ran, (std::vector<std::uint32_t> { 10, 30 }));
    EXPECT_EQ(clock.ticks(), 40u);
}

TEST(ScriptedEvents, QuitCarriesItsCodeAndEndsGet)
{
    host::FakeClock clock(0);
    host::ScriptedEvents events(clock);
    events.postQuit(3);
    Message m;
    // get returns false for a quit but still fills in the message and takes it off the queue.
    EXPECT_FALSE(events.get(m));
    EXPECT_EQ(m.type, MessageType::Quit);
    EXPECT_EQ(m.code, 3);
    EXPECT_EQ(events.pending(), 0u);
}

TEST(ScriptedEvents, TimesAcrossTheTickWrap)
{
    host::FakeClock clock(0xFFFFFFF0u);
    host::ScriptedEvents events(clock);
    // Tick 0x10 lies 32 ticks ahead across the wrap and 0xFFFFFFF8 only 8, so a plain comparison
    // of the numbers would order them wrongly.
    events.schedule(0x10, key(2));
    events.schedule(0xFFFFFFF8u, key(1));
    Message m;
    events.wait(100);
    EXPECT_EQ(clock.ticks(), 0xFFFFFFF8u);
    ASSERT_TRUE(events.get(m));
    EXPECT_EQ(m.code, 1);
    events.wait(100);
    EXPECT_EQ(clock.ticks(), 0x10u);
    ASSERT_TRUE(events.get(m));
    EXPECT_EQ(m.code, 2);
}

} // namespace
