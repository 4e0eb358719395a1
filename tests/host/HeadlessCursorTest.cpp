#include "host/headless/HeadlessCursor.h"

#include "host/Services.h"

#include "support/ScaledDisplay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::HeadlessCursor;
using host::Message;
using host::MessageType;
using host::Point;
using host::Rect;

constexpr host::WindowHandle windowId = 1;

class HeadlessCursorTest : public testing::Test {
protected:
    // The messages up to the clock's tick count, one line each.
    std::vector<std::string> messagesUntil(std::uint32_t ticks)
    {
        clock.advance(ticks - clock.ticks());
        std::vector<std::string> lines;
        Message m;
        while (events.peek(m)) {
            events.get(m);
            if (m.type == MessageType::MouseMove)
                lines.push_back("move " + std::to_string(m.x) + "," + std::to_string(m.y));
            else
                lines.push_back("key " + std::to_string(m.code));
        }
        return lines;
    }

    void scheduleKey(std::uint32_t ticks, int code)
    {
        Message key { MessageType::KeyDown, windowId };
        key.code = code;
        events.schedule(ticks, key);
    }

    host::FakeClock clock { 1000 };
    host::ScriptedEvents events { clock };
    HeadlessCursor cursor { events };
};

TEST_F(HeadlessCursorTest, ScriptedMovesGoToAPointOrStepFromWhereThePointerIs)
{
    cursor.scheduleMoveTo(1010, windowId, { 100, 100 });
    scheduleKey(1020, 1);
    cursor.scheduleMoveBy(1020, windowId, 5, -3);
    cursor.scheduleMoveBy(1030, windowId, -7, 2);
    cursor.scheduleMoveTo(1040, windowId, { -20, -5 });

    EXPECT_EQ(cursor.position(windowId), (Point { 0, 0 }));
    EXPECT_EQ(messagesUntil(1010), (std::vector<std::string> { "move 100,100" }));
    // Read as it is when asked: the move at 1020 is not delivered yet.
    EXPECT_EQ(cursor.position(windowId), (Point { 100, 100 }));
    EXPECT_EQ(messagesUntil(1020), (std::vector<std::string> { "key 1", "move 105,97" }));

    // Steps measure from the warp, as steering that puts the pointer back does.
    cursor.warp(windowId, { 325, 265 });
    EXPECT_EQ(cursor.position(windowId), (Point { 325, 265 }));
    EXPECT_EQ(messagesUntil(1030), (std::vector<std::string> { "move 325,265", "move 318,267" }));
    // Outside the window nothing is clamped.
    EXPECT_EQ(messagesUntil(1040), (std::vector<std::string> { "move -20,-5" }));
    EXPECT_EQ(cursor.position(windowId), (Point { -20, -5 }));
    EXPECT_EQ(cursor.warps(), (std::vector<Point> { { 325, 265 } }));
}

TEST_F(HeadlessCursorTest, ConfineHoldsThePointerInsideUntilReleased)
{
    cursor.scheduleMoveTo(1010, windowId, { 5, 500 });
    messagesUntil(1010);
    const Rect play { 10, 20, 600, 400 };
    cursor.confine(windowId, play);
    // Confining pulls the pointer in.
    EXPECT_EQ(cursor.position(windowId), (Point { 10, 399 }));

    cursor.warp(windowId, { 700, 0 });
    cursor.scheduleMoveBy(1020, windowId, -1000, 1000);
    cursor.scheduleMoveTo(1030, windowId, { 300, 200 });
    EXPECT_EQ(
        messagesUntil(1030), (std::vector<std::string> { "move 599,20", "move 10,399", "move 300,200" }));
    ASSERT_TRUE(cursor.confinedTo());
    EXPECT_EQ(*cursor.confinedTo(), play);

    cursor.release();
    EXPECT_FALSE(cursor.confinedTo());
    cursor.warp(windowId, { 700, 0 });
    EXPECT_EQ(cursor.position(windowId), (Point { 700, 0 }));
    cursor.confine(windowId, { 0, 0, 640, 480 });
    EXPECT_EQ(cursor.confines(), (std::vector<Rect> { play, { 0, 0, 640, 480 } }));
    EXPECT_EQ(cursor.position(windowId), (Point { 639, 0 }));
}

TEST_F(HeadlessCursorTest, ShowAndHideCountAsTheSystemCounts)
{
    struct Step {
        bool show;
        int count;
    };
    const Step steps[]
        = { { false, -1 }, { false, -2 }, { true, -1 }, { true, 0 }, { true, 1 }, { false, 0 } };
    for (const Step& step : steps) {
        EXPECT_EQ(cursor.show(step.show), step.count);
        EXPECT_EQ(cursor.displayCount(), step.count);
    }
    cursor.setArrow();
    EXPECT_EQ(cursor.arrowSets(), 1);
}

// The pointer keeps window pixels, so while it shows, reads, warps and the
// confinement go through the display's mapping, and a step of one window
// pixel is less than a client pixel once the picture is scaled up more than
// twice.
TEST_F(HeadlessCursorTest, ScaledWarpReadsBackItsClientPointAndStepsAreWindowPixels)
{
    struct Case {
        host::ClientScale scale;
        int xAfterOneStep;
    };
    // 325 -> o + floor(325.5 s), one pixel right -> floor((floor(325.5 s) + 1.5) / s)
    const Case cases[] = {
        { { 1.0, 0, 0 }, 326 }, { { 1.5, 0, 12 }, 326 }, // 488, then floor(489.5 / 1.5) = 326
        { { 2.0, 160, 0 }, 326 }, // 811, then floor(652.5 / 2) = 326
        { { 2.25, 240, 32 }, 326 }, // 972, then floor(733.5 / 2.25) = 326
        { { 2.5, 0, 0 }, 325 }, // 813, then floor(814.5 / 2.5) = 325
        { { 3.0, 40, 20 }, 325 }, // 1016, then floor(977.5 / 3) = 325
    };
    std::uint32_t ticks = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale.scale);
        ScaledDisplay display(c.scale);
        host::services().display = &display;
        cursor.warp(windowId, { 325, 265 });
        EXPECT_EQ(cursor.position(windowId), (Point { 325, 265 }));
        EXPECT_EQ(messagesUntil(ticks), (std::vector<std::string> { "move 325,265" }));
        ticks += 10;
        cursor.scheduleMoveBy(ticks, windowId, 1, 0);
        messagesUntil(ticks);
        EXPECT_EQ(cursor.position(windowId), (Point { c.xAfterOneStep, 265 }));
        // The confinement holds in client pixels too.
        cursor.confine(windowId, { 10, 20, 600, 400 });
        ticks += 10;
        cursor.scheduleMoveBy(ticks, windowId, -5000, 5000);
        messagesUntil(ticks);
        EXPECT_EQ(cursor.position(windowId), (Point { 10, 399 }));
        ticks += 10;
        cursor.scheduleMoveBy(ticks, windowId, 5000, -5000);
        messagesUntil(ticks);
        EXPECT_EQ(cursor.position(windowId), (Point { 599, 20 }));
        cursor.release();
        host::services().display = nullptr;
    }
}

// Hidden, as in play, the pointer steps as many client pixels as window
// pixels at every scale, from wherever it went into hiding and from every
// warp, inside the confinement; shown again it reads through the display's
// mapping, so what is clicked is the client pixel under it.
TEST_F(HeadlessCursorTest, HiddenItStepsInClientPixelsAtEveryScaleAndShownItReadsThePixelUnderIt)
{
    struct Case {
        host::ClientScale scale;
        int xAfterOneStepShown;
    };
    // shown: 100 -> o + floor(100.5 s), one pixel right -> floor((floor(100.5 s) + 1.5) / s)
    const Case cases[] = {
        { { 1.0, 0, 0 }, 101 }, { { 2.0, 0, 32 }, 101 }, // 201, then floor(202.5 / 2) = 101
        { { 3.0, 40, 20 }, 100 }, // 341, then floor(302.5 / 3) = 100
    };
    std::uint32_t ticks = 1000;
    const auto stepBy = [&](int dx, int dy) {
        ticks += 10;
        cursor.scheduleMoveBy(ticks, windowId, dx, dy);
        return messagesUntil(ticks);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale.scale);
        ScaledDisplay display(c.scale);
        host::services().display = &display;
        // It hides where it is, over client pixel (200, 100).
        cursor.warp(windowId, { 200, 100 });
        messagesUntil(ticks);
        cursor.confine(windowId, { 0, 0, 640, 480 });
        ASSERT_EQ(cursor.show(false), -1);
        EXPECT_EQ(stepBy(9, -4), (std::vector<std::string> { "move 209,96" }));
        cursor.warp(windowId, { 325, 265 });
        EXPECT_EQ(cursor.position(windowId), (Point { 325, 265 }));
        EXPECT_EQ(stepBy(7, -5), (std::vector<std::string> { "move 325,265", "move 332,260" }));
        EXPECT_EQ(cursor.position(windowId), (Point { 332, 260 }));
        // A long sweep stops at the confinement's edge in client pixels.
        cursor.warp(windowId, { 325, 265 });
        messagesUntil(ticks);
        stepBy(-5000, 5000);
        EXPECT_EQ(cursor.position(windowId), (Point { 0, 479 }));

        ASSERT_EQ(cursor.show(true), 0);
        cursor.release();
        cursor.warp(windowId, { 100, 100 });
        EXPECT_EQ(cursor.position(windowId), (Point { 100, 100 }));
        EXPECT_EQ(messagesUntil(ticks), (std::vector<std::string> { "move 100,100" }));
        stepBy(1, 0);
        EXPECT_EQ(cursor.position(windowId), (Point { c.xAfterOneStepShown, 100 }));
        host::services().display = nullptr;
    }
}

} // namespace
