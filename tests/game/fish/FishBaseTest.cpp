// The fish base on its own: the motion step, the choice among the swim,
// turn, eat and idle strips, the facing, and the points and rectangles that
// follow the bounds and the facing.
#include "Pond.h"
#include "support/SceneTexts.h"

#include "engine/core/ImageSprite.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

UpdateContext frame(float dt)
{
    UpdateContext context;
    context.dt = dt;
    return context;
}

} // namespace

// Each axis is stepped on its own. A desired speed other than 0 accelerates the axis toward it,
// and a desired speed of 0 brakes it by the drag without crossing 0. Speeds below 3 then become 0,
// and drift and impulse are added last.
TEST(FishMotion, EachAxisSteersOrBrakesThenSmallSpeedsStopBeforeThePushes)
{
    struct Case {
        const char* what;
        Vec2 velocity, desired, drift, impulse;
        float dt;
        Vec2 expected;
    };
    // With acceleration 500 and drag 80, a step of 0.1 s adds 50 or takes 8: 90 becomes 140, with
    // no clamp to the desired 100, and 50 becomes 42. In 0.005 s only 2.5 is gained, which the
    // small-speed rule clears. 1.046875 + 500 x 0.00390625 is exactly 3 and stays.
    const Case cases[] = {
        { "accelerates toward the desired speed", { 0, 0 }, { 100, -50 }, {}, {}, 0.1f, { 50, -50 } },
        { "passes the desired speed by up to one step", { 90, 0 }, { 100, 0 }, {}, {}, 0.1f, { 140, 0 } },
        { "brakes with the drag", { 50, -50 }, {}, {}, {}, 0.1f, { 42, -42 } },
        { "a drag step larger than the speed stops it", { 2, 0 }, {}, {}, {}, 0.1f, { 0, 0 } },
        { "below 3 after the step becomes 0", { 0, 0 }, { 100, 0 }, {}, {}, 0.005f, { 0, 0 } },
        { "exactly 3 stays", { 1.046875f, 0 }, { 100, 0 }, {}, {}, 0.00390625f, { 3, 0 } },
        { "drift and impulse come after the small-speed rule", { 0, 0 }, { 100, 0 }, { 1, 0 }, { 1, 2 },
            0.005f, { 2, 2 } },
    };
    for (const Case& c : cases) {
        engine::RefPtr<StripFish> fish = new StripFish();
        fish->setSpeeds(100, 80, 0, 0, 500, 80);
        fish->setVelocity(c.velocity);
        fish->setDesiredVelocity(c.desired);
        fish->setDrift(c.drift);
        fish->addImpulse(c.impulse.x, c.impulse.y);
        fish->setPosition(10, 20);
        // Drift and impulse are added whole, not scaled by the time step: the last case ends at 0
        // + 1 + 1 = 2 on x and 0 + 2 = 2 on y although dt is 0.005.
        fish->updateMotion(c.dt);
        EXPECT_EQ(text(fish->getVelocity()), text(c.expected)) << c.what;
        // The position moves by the new velocity, pushes included, not by the one before the step:
        // in the first case x becomes 10 + 0.1 x 50 = 15.
        EXPECT_EQ(text(Vec2(fish->getX(), fish->getY())),
            text(Vec2(10 + c.dt * c.expected.x, 20 + c.dt * c.expected.y)))
            << c.what;
    }
}

TEST(FishAnimation, WithoutATurnStripTheFishFacesLeftOnlyBelowMinus10InEveryState)
{
    Strips strips;
    for (float vx : { -11.0f, -10.0f, 0.0f, 20.0f }) {
        for (const char* state : { "idle", "swim", "eat" }) {
            // The counts are the frames of the swim, turn, eat and idle strips, in that order. A
            // zero for the turn makes the facing change at once instead of through a turn state.
            engine::RefPtr<StripFish> fish = strips.fish(40, 26, { 8, 0, 8, 0 });
            if (std::string(state) != "idle")
                fish->AddToPlay();
            if (std::string(state) == "eat")
                fish->PlayEatAnim();
            fish->setVelocity(Vec2(vx, 0));
            UpdateContext context = frame(0.0f);
            fish->updateAnimState(context);
            // The limit is strict and does not depend on the old facing: -10 and even a standstill
            // face right, -11 faces left.
            EXPECT_EQ(fish->isFacingRight(), vx >= -10.0f) << vx << " in " << state;
        }
    }
}

TEST(FishAnimation, WithATurnStripSpeedPicksTurnSwimOrIdle)
{
    struct Case {
        Vec2 velocity;
        bool facingRight;
        FishAnimState expected;
    };
    // A turn needs a horizontal speed above 15 against the present facing, so 16 turns a
    // left-facing fish and 15 does not. Otherwise the fish swims or idles by its speed, with the
    // limit between 3 and 3.2, and vertical speed counts as well. The idle state is reached here
    // without an idle strip.
    const Case cases[] = {
        { { 16, 0 }, false, FishAnimState::turnRight },
        { { 15, 0 }, false, FishAnimState::swim },
        { { -16, 0 }, true, FishAnimState::turnLeft },
        { { -16, 0 }, false, FishAnimState::swim },
        { { 3, 0 }, false, FishAnimState::idle },
        { { 3.2f, 0 }, false, FishAnimState::swim },
        { { 0, 3.2f }, true, FishAnimState::swim },
    };
    Strips strips;
    for (const Case& c : cases) {
        engine::RefPtr<StripFish> fish = strips.fish(40, 26, { 8, 7, 8, 0 });
        fish->AddToPlay();
        // The art faces left, so a negative x scale means facing right.
        if (c.facingRight)
            fish->setScale(-1, 1);
        fish->setVelocity(c.velocity);
        UpdateContext context = frame(0.0f);
        fish->updateAnimState(context);
        EXPECT_EQ(fish->animState(), c.expected) << text(c.velocity);
        EXPECT_EQ(fish->isFacingRight(), c.facingRight) << "the facing waits for the turn's end";
        // The turn strip follows the swim strip, hence index 1. It plays once from its first frame
        // at 10 frames a second, because its stopping is what ends the turn.
        if (c.expected == FishAnimState::turnRight || c.expected == FishAnimState::turnLeft) {
            EXPECT_EQ(fish->animSelector()->selectedIndex(), 1);
            EXPECT_EQ(fish->turnStrip()->currentFrame(), 0);
            EXPECT_EQ(fish->turnStrip()->frameRate(), 10.0f);
            EXPECT_FALSE(fish->turnStrip()->isLooping());
            EXPECT_TRUE(fish->turnStrip()->isPlaying());
        }
    }
}

TEST(FishAnimation, StripIndicesFollowWhichStripsHaveFrames)
{
    struct Case {
        StripCounts counts;
        int children;
        bool turn, eat, idle;
    };
    // Only the swim strip is added without frames; the others are left out, which shifts the
    // indices of those behind them. Counts of 8, 0, 8, 6 give swim 0, eat 1 and idle 2.
    const Case cases[] = {
        { { 8, 7, 8, 6 }, 4, true, true, true },
        { { 8, 0, 8, 6 }, 3, false, true, true },
        { { 8, 0, 0, 0 }, 1, false, false, false },
        { { 0, 0, 0, 0 }, 1, false, false, false },
    };
    Strips strips;
    for (const Case& c : cases) {
        engine::RefPtr<StripFish> fish = strips.fish(40, 26, c.counts);
        EXPECT_EQ(fish->animSelector()->count(), c.children);
        EXPECT_EQ(fish->hasTurnAnim(), c.turn);
        EXPECT_EQ(fish->hasEatAnim(), c.eat);
        EXPECT_EQ(fish->hasIdleAnim(), c.idle);
        EXPECT_EQ(fish->animState(), FishAnimState::idle);
        EXPECT_EQ(fish->stripAt(0)->frameCount(), c.counts.swim) << "the swim strip stays, frames or not";
        if (c.eat) {
            fish->AddToPlay();
            fish->PlayEatAnim();
            EXPECT_EQ(fish->animSelector()->selectedIndex(), c.turn ? 2 : 1);
            EXPECT_EQ(fish->eatStrip()->frameCount(), c.counts.eat);
        }
        if (c.idle) {
            fish->AddToPlay();
            // A resting fish with an idle strip switches to that strip at 8 frames a second.
            // Without one it lets the swim strip run out instead.
            fish->setVelocity(Vec2());
            fish->updateSwimAnimSpeed();
            EXPECT_EQ(fish->animSelector()->selectedIndex(), c.children - 1) << "the idle strip is the last";
            EXPECT_EQ(fish->stripAt(c.children - 1)->frameRate(), 8.0f);
        }
    }
}

TEST(FishAnimation, SwimRateFollowsTheSpeedAndFallsBackTo7Point5WithoutATopSpeed)
{
    struct Case {
        float maxSpeedX;
        Vec2 velocity, desired;
        float rate;
    };
    const Case cases[] = {
        { 100, { 100, 0 }, { 100, 0 }, 15.0f }, // s = 100: 100 / 100 x 15
        { 100, { 20, 0 }, { 0, 0 }, 7.5f }, // s = 15: 2.25, raised to 7.5
        { 0, { 100, 0 }, { 100, 0 }, 7.5f }, // no top speed: no division
        { -5, { 100, 0 }, { 100, 0 }, 7.5f },
    };
    Strips strips;
    for (const Case& c : cases) {
        engine::RefPtr<StripFish> fish = strips.fish(40, 26, {});
        // The first argument is the top speed that the rate is divided by, so 0 and negative
        // values must be caught before the division.
        fish->setSpeeds(c.maxSpeedX, 80, 0, 0, 500, 80);
        fish->AddToPlay();
        fish->setVelocity(c.velocity);
        // The desired speed counts toward the rate too: a velocity of 20 with nothing desired is
        // worth 15, not 20.
        fish->setDesiredVelocity(c.desired);
        fish->updateSwimAnimSpeed();
        EXPECT_EQ(fish->stripAt(0)->frameRate(), c.rate) << c.maxSpeedX << " " << text(c.velocity);
        EXPECT_TRUE(fish->stripAt(0)->isPlaying());
    }
}

TEST(FishAnimation, ARestingSwimStripFinishesItsCycleAndStopsOnTheFirstFrame)
{
    Strips strips;
    engine::RefPtr<StripFish> fish = strips.fish(40, 26, {});
    fish->AddToPlay();
    AnimImage* swim = fish->stripAt(0);
    // Frame 3 stands for a cycle caught midway. Stopping there would freeze the fish in the middle
    // of a stroke, so at rest the strip keeps playing at 7.5 until it comes round to frame 0.
    swim->setFrame(3);
    swim->play();
    fish->updateSwimAnimSpeed();
    EXPECT_TRUE(swim->isPlaying());
    EXPECT_EQ(swim->frameRate(), 7.5f);
    swim->setFrame(0);
    fish->updateSwimAnimSpeed();
    EXPECT_FALSE(swim->isPlaying());
}

TEST(FishAnimation, AStripThatLosesItsFramesCountsAsStopped)
{
    // An animation without frames is never updated, so it never stops
    // playing: waiting for it would hold the fish in its eat or turn.
    Strips strips;
    {
        engine::RefPtr<StripFish> fish = strips.fish(40, 26, { 8, 0, 8, 0 });
        fish->AddToPlay();
        fish->PlayEatAnim();
        // A strip's frames are its children, so removing them leaves a strip that still says it is
        // playing but has no frame to show.
        fish->eatStrip()->removeAllChildren();
        UpdateContext context = frame(0.1f);
        fish->updateAnimState(context);
        EXPECT_EQ(fish->animState(), FishAnimState::swim) << "the eat ends";
    }
    {
        engine::RefPtr<StripFish> fish = strips.fish(40, 26, { 8, 7, 0, 0 });
        fish->AddToPlay();
        fish->setVelocity(Vec2(20, 0));
        // A step of no time lets the state be chosen without moving the turn strip on.
        UpdateContext context = frame(0.0f);
        fish->updateAnimState(context);
        ASSERT_EQ(fish->animState(), FishAnimState::turnRight);
        fish->turnStrip()->removeAllChildren();
        // The head's place in a turn is the current frame over the frame count, which would be 0 /
        // 0 here. Taken as 0, it leaves the head at the left edge, at half of the 26 px height.
        fish->updateSpots();
        EXPECT_EQ(text(fish->getHeadPoint()), "0,13") << "a fraction over no frames is 0";
        fish->updateAnimState(context);
        EXPECT_EQ(fish->animState(), FishAnimState::swim) << "the turn ends";
        EXPECT_TRUE(fish->isFacingRight());
    }
}

TEST(FishSpots, PointsAndRectanglesFollowTheBoundsAndTheFacing)
{
    Strips strips;
    engine::RefPtr<StripFish> fish = strips.fish(40, 26, {});
    fish->setFishScale(2.0f);
    fish->setHotSpot(0, 4, 10, 12);
    CollisionRect tail;
    tail.set(-6, -3, 0, 3);
    fish->setTailSpot(tail);
    fish->AddToPlay();
    CollisionRect body;
    body.set(10, 4, 30, 20);
    fish->setCollisionRect(body);

    // At scale 2 the fish covers (100, 50) to (180, 102), its mid-height 76.
    fish->setPosition(100, 50);
    // The mouth is laid from the head point and the tail spot from the tail point. The hot spot
    // (0, 4, 10, 12) doubles to (0, 8, 20, 24) and, from (100, 76), gives (100, 84, 120, 100). The
    // collision rectangle is doubled too, but laid from the top-left of the bounds.
    EXPECT_EQ(text(fish->getBounds()), "100,50,180,102");
    EXPECT_EQ(text(fish->getHeadPoint()), "100,76");
    EXPECT_EQ(text(fish->getTailPoint()), "180,76");
    EXPECT_EQ(text(fish->getMouthRect()), "100,84,120,100") << "the hot spot is scaled";
    EXPECT_EQ(text(fish->getTailRect().getRect()), "174,73,180,79") << "the tail spot is not";
    EXPECT_EQ(text(fish->getCollisionRect().getRect()), "120,58,160,90");
    EXPECT_EQ(text(fish->getCenter()), "140,76");

    // Facing right swaps the head and tail points and mirrors the rectangles. The position is set
    // again so that the fish covers the same 100 to 180 as before.
    fish->setScale(-2, 2);
    fish->setPosition(100, 50);
    EXPECT_EQ(text(fish->getHeadPoint()), "180,76");
    EXPECT_EQ(text(fish->getTailPoint()), "100,76");
    EXPECT_EQ(text(fish->getMouthRect()), "160,84,180,100");
    EXPECT_EQ(text(fish->getTailRect().getRect()), "100,73,106,79");
    EXPECT_EQ(text(fish->getCollisionRect().getRect()), "120,58,160,90") << "mirrored at the right edge";

    // The body rectangle lies in the middle, 20 px from either end, so mirroring cannot be seen on
    // it. This one starts at the nose: doubled to 20 x 10, it lies at 160 to 180 facing right and
    // at 100 to 120 facing left.
    CollisionRect offCentre;
    offCentre.set(0, 0, 10, 5);
    fish->setCollisionRect(offCentre);
    EXPECT_EQ(text(fish->getCollisionRect().getRect()), "160,50,180,60");
    fish->setScale(2, 2);
    fish->setPosition(100, 50);
    EXPECT_EQ(text(fish->getCollisionRect().getRect()), "100,50,120,60");
}

TEST(FishSpots, InATurnThePointsSlideWhileTheRectanglesKeepTheOldFacing)
{
    Strips strips;
    engine::RefPtr<StripFish> fish = strips.fish(40, 26, { 8, 10, 0, 0 });
    fish->setHotSpot(0, 0, 4, 4);
    fish->AddToPlay();
    fish->setPosition(100, 50);
    fish->setVelocity(Vec2(20, 0));
    UpdateContext context = frame(0.0f);
    fish->updateAnimState(context);
    ASSERT_EQ(fish->animState(), FishAnimState::turnRight);

    struct Case {
        int frame;
        float head, tail;
    };
    // Over the 10 frames the head crosses the 40 px from left to right and the tail goes the other
    // way: at frame 8 the head is at 100 + 40 x 0.8 = 132 and the tail at 140 - 32 = 108.
    for (const Case& c : { Case { 0, 100, 140 }, Case { 5, 120, 120 }, Case { 8, 132, 108 } }) {
        fish->turnStrip()->setFrame(c.frame);
        // The points are stored, so they have to be worked out again after the frame is set by
        // hand.
        fish->updateSpots();
        EXPECT_EQ(fish->getHeadPoint().x, c.head) << "frame " << c.frame;
        EXPECT_EQ(fish->getTailPoint().x, c.tail) << "frame " << c.frame;
        EXPECT_FALSE(fish->isFacingRight());
        EXPECT_EQ(fish->getMouthRect().left, c.head) << "the mouth opens leftward, as before the turn";
        EXPECT_EQ(fish->getMouthRect().right, c.head + 4);
    }
}

TEST(FishSpots, ACollisionRectangleSurvivesOnlyWhenSetAfterTheStrips)
{
    Strips strips;
    CollisionRect small;
    small.set(5, 5, 15, 10);
    engine::RefPtr<StripFish> before = new StripFish();
    before->setCollisionRect(small);
    // Loading the strips replaces the collision rectangle with the whole 40 x 26 frame, so a
    // rectangle of one's own has to be set afterwards.
    before->loadAnims(strips.stem(40, 26, "swim", 8), "", "", "");
    EXPECT_EQ(text(before->getLocalCollisionRect().getRect()), "0,0,40,26");

    engine::RefPtr<StripFish> after = strips.fish(40, 26, {});
    after->setCollisionRect(small);
    EXPECT_EQ(text(after->getLocalCollisionRect().getRect()), "5,5,15,10");
}

TEST(FishUpdate, AFishOutOfPlayIsNeitherMovedNorAnimatedNorAreItsChildrenUpdated)
{
    Strips strips;
    engine::RefPtr<StripFish> fish = strips.fish(40, 26, {});
    fish->setVelocity(Vec2(50, 0));
    fish->setDesiredVelocity(Vec2(50, 0));
    // The strip is set playing, so its staying on frame 0 shows that the fish passed no update on
    // to it.
    fish->stripAt(0)->play();
    UpdateContext context = frame(0.5f);
    // The qualified call runs the base's update itself, whatever a derived class overrides.
    fish->FishBase::update(context);
    EXPECT_EQ(fish->getX(), 0.0f);
    EXPECT_EQ(fish->stripAt(0)->currentFrame(), 0);

    fish->AddToPlay();
    fish->setDesiredVelocity(Vec2(50, 0));
    fish->FishBase::update(context);
    EXPECT_GT(fish->getX(), 0.0f);
    EXPECT_GT(fish->stripAt(0)->currentFrame(), 0);
}

TEST(FishSpots, BoundsHoldEveryChildHiddenOnesTooAndThePointsFollowThem)
{
    Strips strips;
    engine::RefPtr<StripFish> fish = strips.fish(40, 26, {});
    fish->setHypnoFx(HypnoFx { 1.0f, "16x16eye.png", Float2(60, 4) });
    fish->createEffects(); // the eye, hidden at (60, 4) at scale 0: a point
    fish->AddToPlay();
    // Quirk: bounds hold every child
    fish->setPosition(100, 50);
    EXPECT_FALSE(fish->hypnoImage()->isVisible());
    // The eye's point lies at 100 + 60 = 160, beyond the swim strip's end at 140, so the tail
    // point stands 20 px behind the visible fish.
    EXPECT_EQ(fish->getBounds().right, 160.0f);
    EXPECT_EQ(fish->getTailPoint().x, 160.0f);
}

TEST(FishAnimation, ThePlayersTurnStartsAtFrame3And20FramesASecond)
{
    Pond pond;
    TestPlayerFish& player = pond.stage.player();
    player.loadAnims(pond.strips.stem(80, 52, "swim", 8), pond.strips.stem(80, 52, "turn", 7), "", "");
    player.AddToPlay();
    player.setVelocity(Vec2(16, 0));
    UpdateContext context = frame(0.0f);
    player.updateAnimState(context);
    ASSERT_EQ(player.animState(), FishAnimState::turnRight);
    // No time has passed, so frame 3 is where the turn begins and not where it has got to. Frames
    // 3 to 6 at 20 a second last 0.2 s, against 0.7 s for the 7 frames at the 10 a second of other
    // fish.
    const FrameAnim* turn = static_cast<const FrameAnim*>(player.animSelector()->selected());
    EXPECT_EQ(turn->currentFrame(), 3);
    EXPECT_EQ(turn->frameRate(), 20.0f);
}
