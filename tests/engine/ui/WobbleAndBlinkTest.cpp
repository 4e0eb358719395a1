/*
 * Steps a position wobble and a blinking image by fixed frame times and compares the results with
 * values worked out by hand. The wobble advances its time, then moves its owner by amplitude x
 * cos(rate x time) on both axes, so the moves add up. The image counts a timer down and toggles
 * its visibility when that falls below 0.
 */
#include "engine/core/SceneDoubles.h"

#include "engine/ui/BlinkImage.h"
#include "engine/ui/WobbleModifier.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Pi radians: as a rate, half a turn of the cosine per second.
constexpr float halfTurn = 3.14159265f;

TEST(WobbleModifier, AddsItsSwayToThePositionOnEveryUpdate)
{
    engine::RefPtr<Probe> owner = new Probe("owner");
    owner->setPosition(100.0f, 50.0f);
    engine::RefPtr<WobbleModifier> wobble = new WobbleModifier(halfTurn, 1.0f, 2.0f, 0.0f, 0.0f);
    owner->addController(wobble.get());
    UpdateContext context;
    context.dt = 1.0f / 30.0f;

    owner->update(context);
    // 2 cos(pi / 30) = 1.98904
    EXPECT_NEAR(owner->getX(), 101.98904f, 1e-4f);
    EXPECT_EQ(owner->getY(), 50.0f) << "an axis of amplitude 0 stays";
    owner->update(context);
    // + 2 cos(2 pi / 30) = 1.95630: a displacement per update, not an offset
    // from a rest position
    EXPECT_NEAR(owner->getX(), 103.94534f, 1e-4f);

    // The arguments are rate, then amplitude. The drift so far stays, as x keeps its 103.945.
    wobble->setX(0.0f, 0.0f);
    wobble->setY(0.0f, -3.0f);
    owner->update(context);
    EXPECT_NEAR(owner->getX(), 103.94534f, 1e-4f);
    EXPECT_FLOAT_EQ(owner->getY(), 47.0f) << "rate 0: the full amplitude every update";
}

TEST(WobbleModifier, StartTimeSetsThePhase)
{
    engine::RefPtr<Probe> owner = new Probe("owner");
    // Starts at 0.25, and time advances before the cosine is taken, so the first update sees 0.5.
    engine::RefPtr<WobbleModifier> wobble = new WobbleModifier(0.0f, halfTurn, 0.0f, 4.0f, 0.5f - 0.25f);
    UpdateContext context;
    context.dt = 0.25f;
    wobble->update(context, owner.get());
    EXPECT_NEAR(owner->getY(), 0.0f, 1e-5f) << "cos(pi x 0.5) = 0";
    wobble->update(context, owner.get());
    EXPECT_NEAR(owner->getY(), -2.828427f, 1e-5f) << "cos(pi x 0.75) x 4";
}

TEST(BlinkImage, FirstUpdateHidesItThenItTogglesEveryPeriod)
{
    engine::RefPtr<BlinkImage> sign = new BlinkImage(new FakeSurface(4, 4));
    sign->setPeriod(0.5f);
    sign->setPosition(30.0f, 40.0f);
    UpdateContext context;
    // Quarters are exact in binary, so the timer lands on exactly 0, which does not toggle yet.
    context.dt = 0.25f;
    std::vector<bool> visible;
    for (int i = 0; i < 7; ++i) {
        sign->update(context);
        visible.push_back(sign->isVisible());
    }
    // The timer starts at -1; after each toggle it counts the period down
    // and toggles once it is below 0, three updates later.
    EXPECT_EQ(visible, (std::vector<bool> { false, false, false, true, true, true, false }));
    EXPECT_EQ(sign->getWorldPosition().x, 0.0f) << "the scene object's update does not run";

    sign->startBlinking();
    EXPECT_TRUE(sign->isVisible());
    sign->update(context);
    sign->update(context);
    EXPECT_TRUE(sign->isVisible()) << "a full period shown after the start";

    // Had the blinking gone on, the image would hide at the first of these updates and show again
    // at the fourth.
    sign->stopBlinking();
    for (int i = 0; i < 5; ++i)
        sign->update(context);
    EXPECT_FALSE(sign->isVisible());
}

} // namespace
