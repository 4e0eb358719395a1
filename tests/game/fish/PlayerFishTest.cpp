// The player fish: steering by the mouse's movement, the motion step, the
// screen clamp, keys and buttons, who may eat it, death, respawn and the
// blinking invincibility after it.
#include "PlayerPond.h"
#include "host/headless/HeadlessCursor.h"
#include "support/ScaledDisplay.h"
#include "support/ScriptedDraws.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Head point at (x, y): the fish moved by the difference.
void putHeadAt(OpenPlayer& player, float x, float y)
{
    player.setPosition(player.getPosition()); // the points follow a new facing
    const Vec2 head = player.getHeadPoint();
    // The distance between position and head stays the same, so moving one by the difference puts
    // the other on the spot.
    player.setPosition(player.getX() + x - head.x, player.getY() + y - head.y);
}

int countOf(const std::vector<std::string>& names, const std::string& name)
{
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

} // namespace

TEST(PlayerSteering, TheMouseMovementSinceTheLastReadingSteersAndTheCursorGoesBack)
{
    struct Case {
        int dx, dy;
        bool poisoned;
        float steerX, steerY;
    };
    const Case cases[] = {
        { 1, -1, false, 0.0f, 0.0f }, // 1/18 is below 0.1 and dropped
        { 2, 0, false, 2.0f / 18.0f, 0.0f }, { 18, -36, false, 1.0f, -2.0f },
        { 18, -36, true, -0.7f, 1.4f }, // reversed and weakened
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy << (c.poisoned ? " poisoned" : ""));
        PlayerPond pond;
        pond.swimAt(320.0f, 240.0f);
        pond.player->setPoisonTime(c.poisoned ? 2.0f : 0.0f);
        pond.moveMouse(c.dx, c.dy);
        pond.player->updateMouseSteering();
        EXPECT_FLOAT_EQ(pond.player->steerOffset().x, c.steerX);
        EXPECT_FLOAT_EQ(pond.player->steerOffset().y, c.steerY);
        // One reading makes one warp, and that to the held point the next reading is measured
        // from. Without it the pointer would drift to the edge of its confinement and the hand
        // could steer no farther.
        ASSERT_EQ(pond.cursor.warps.size(), 1u);
        EXPECT_EQ(pond.cursor.warps[0], (host::Point { 325, 265 }));
        // The next reading measures from the held point again.
        pond.player->updateMouseSteering();
        // The steering belongs to one reading only. With the mouse at rest since the warp it falls
        // back to 0 instead of keeping its last value.
        EXPECT_EQ(pond.player->steerOffset().x, 0.0f);
        EXPECT_EQ(pond.player->steerOffset().y, 0.0f);
    }
}

TEST(PlayerSteering, WithoutTheLockTheOffsetIsTheDistanceFromTheRespawnPoint)
{
    PlayerPond pond;
    // Set before the fish is brought into play, since the point of comparison is taken at the
    // respawn.
    pond.cursor.at = { 100, 200 };
    pond.swimAt(320.0f, 240.0f);
    pond.player->setCursorLock(false);
    pond.moveMouse(36, 0);
    // Read twice on purpose: with no warp the reference stays where it was, so the second reading
    // gives 36 / 18 = 2 again, not 0.
    pond.player->updateMouseSteering();
    pond.player->updateMouseSteering();
    EXPECT_FLOAT_EQ(pond.player->steerOffset().x, 2.0f);
    EXPECT_TRUE(pond.cursor.warps.empty());
    EXPECT_EQ(pond.cursor.at, (host::Point { 136, 200 }));
}

// Play hides the pointer, confines it and warps it back every frame; the
// same hand movement in window pixels must steer alike in a window and on
// a full screen scaled 2 or 3 times between bars.
TEST(PlayerSteering, AHandMovementSteersAlikeAtEveryScreenScale)
{
    // What one run is judged by: the steering of each frame, which shows where two scales part,
    // and the velocity they add up to.
    struct Run {
        std::vector<float> steer; // x and y of each frame
        Vec2 velocity;
    };
    // Each run builds its own pond, clock, cursor and display, so that nothing carries over from
    // one scale to the next.
    const auto play = [](host::ClientScale scale) {
        PlayerPond pond;
        host::FakeClock clock { 1000 };
        host::ScriptedEvents events { clock };
        host::HeadlessCursor cursor { events };
        ScaledDisplay display(scale);
        host::services().cursor = &cursor;
        host::services().display = &display;
        cursor.confine(1, { 0, 0, 640, 480 });
        cursor.show(false);
        // The pointer starts at the point the lock holds it at, so the first frame measures the
        // hand's movement alone.
        cursor.warp(1, { 325, 265 });
        pond.swimAt(320.0f, 240.0f);
        // Speeds and drag as the sample players tune them.
        pond.player->setSpeeds(145.0f, 110.0f, 0.0f, 0.0f, 550.0f, 10.0f);
        pond.player->setFluidDrag(0.001f);
        Run run;
        // Thirty frames of 33 ms, about a second of play. The hand turns back within it, so both
        // signs on both axes are tried.
        for (int frame = 0; frame < 30; ++frame) {
            // A hand sweeping right and up, then easing back.
            cursor.scheduleMoveBy(clock.ticks() + 33, 1, frame < 20 ? 27 : -9, frame < 10 ? -12 : 4);
            // The movement was scheduled 33 ms ahead; the clock has to reach that time before the
            // events can deliver it.
            clock.advance(33);
            host::Message m;
            // The queue is emptied before the frame runs, so that the frame's reading finds the
            // pointer already moved.
            while (events.peek(m))
                events.get(m);
            pond.frames(1);
            run.steer.push_back(pond.player->steerOffset().x);
            run.steer.push_back(pond.player->steerOffset().y);
        }
        run.velocity = pond.player->getVelocity();
        // The services keep a plain pointer to a display that lives only in this run, so it is
        // taken back before the run returns.
        host::services().display = nullptr;
        return run;
    };
    // The window at scale 1 is the measure for the other scales.
    const Run window = play({ 1.0, 0, 0 });
    // 27 window pixels a frame are 1.5 units of steering.
    EXPECT_FLOAT_EQ(window.steer[0], 1.5f);
    // Two fish at rest would agree at any scale, so the run has to have moved the fish for the
    // comparison to mean something.
    EXPECT_GT(window.velocity.length(), 0.0f);
    // The numbers after the scale set the picture in from the left and the top: at 2.25 the stage
    // of 640 x 480 covers 1440 x 1080 pixels and starts 240 pixels in. The broken scale tries the
    // rounding that 2 and 3 do not.
    for (host::ClientScale scale : { host::ClientScale { 2.0, 0, 32 }, host::ClientScale { 3.0, 0, 0 },
             host::ClientScale { 2.25, 240, 0 } }) {
        SCOPED_TRACE(scale.scale);
        const Run full = play(scale);
        // Compared exactly and not within a tolerance: the same hand has to give the same steering
        // in every frame, or small differences would add up over a game.
        EXPECT_EQ(full.steer, window.steer);
        EXPECT_FLOAT_EQ(full.velocity.x, window.velocity.x);
        EXPECT_FLOAT_EQ(full.velocity.y, window.velocity.y);
    }
}

TEST(PlayerSteering, AFrozenStageNeitherReadsNorWarps)
{
    PlayerPond pond;
    pond.swimAt(320.0f, 240.0f);
    pond.stage.stageState = StageState::paused;
    // 36 pixels would steer 2 on a running stage, so an offset of 0 shows that the mouse was not
    // read.
    pond.moveMouse(36, 0);
    pond.player->updateMouseSteering();
    EXPECT_EQ(pond.player->steerOffset().x, 0.0f);
    EXPECT_TRUE(pond.cursor.warps.empty());
}

// With accelRate 900 and factor 0.8 each axis gains 900 x 0.8 / 30 = 24, together about 34 px/s
// and well under the cap of 0.8 x 145 = 116. With 100000 each axis would gain 2667, so the cap
// alone decides the speed.
TEST(PlayerMotion, TheSensitivityWeighsTheHandsPullAndTheSpeedCap)
{
    // 18 px right and down steer (1, 1): each axis gains accelRate x the
    // factor / 30 frames a second, up to the cap of the factor x maxSpeedX
    // 145 that both axes share.
    struct Case {
        float factor, accelRate, speed;
    };
    const Case cases[] = {
        { 0.8f, 900.0f, 24.0f * std::sqrt(2.0f) },
        { 1.1f, 900.0f, 33.0f * std::sqrt(2.0f) },
        { 1.3f, 900.0f, 39.0f * std::sqrt(2.0f) },
        { 1.55f, 900.0f, 46.5f * std::sqrt(2.0f) },
        { 0.8f, 100000.0f, 116.0f },
        { 1.1f, 100000.0f, 159.5f },
        { 1.3f, 100000.0f, 188.5f },
        { 1.55f, 100000.0f, 224.75f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "factor " << c.factor << ", accelRate " << c.accelRate);
        PlayerPond pond;
        pond.game.speedFactor = c.factor;
        pond.swimAt(320.0f, 240.0f);
        // The last argument is the constant drag. It and the fluid drag are 0, so that only the
        // pull and the cap show in the result.
        pond.player->setSpeeds(145.0f, 110.0f, 0.0f, 0.0f, c.accelRate, 0.0f);
        pond.player->setFluidDrag(0.0f);
        pond.moveMouse(18, 18);
        pond.player->updateMouseSteering();
        pond.player->updateMotion(1.0f / 30.0f);
        EXPECT_NEAR(pond.player->getVelocity().length(), c.speed, 1e-3f);
        // The cap shortens the velocity as a whole. Were each axis capped on its own, the length
        // at factor 0.8 would be 116 x 1.414 = 164 rather than 116.
        EXPECT_NEAR(pond.player->getVelocity().x, pond.player->getVelocity().y, 1e-3f);
    }
}

// A frame of half the length loses just as much speed, and the factor changes nothing. In a dash
// half of the 20 is taken, so 90 px/s are left instead of 80.
TEST(PlayerMotion, TheDragIsTakenOncePerFrameWhateverItsLengthOrTheSensitivityAndHalvedInADash)
{
    // fluidDrag 0.001 and 100 px/s: 100^2 x 0.001 + 10 = 20 at every factor.
    struct Case {
        float dt;
        bool dashing;
        float factor;
        float speed;
    };
    const Case cases[] = {
        { 1.0f / 30.0f, false, 1.1f, 80.0f },
        { 1.0f / 60.0f, false, 1.1f, 80.0f },
        { 1.0f / 30.0f, true, 1.1f, 90.0f },
        { 1.0f / 30.0f, false, 0.8f, 80.0f },
        { 1.0f / 30.0f, false, 1.55f, 80.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dt << (c.dashing ? " dashing" : "") << " factor " << c.factor);
        PlayerPond pond;
        pond.game.speedFactor = c.factor;
        pond.swimAt(320.0f, 240.0f);
        // The cap plays no part here: even at the lowest factor it is 0.8 x 145 = 116 px/s, above
        // the 100 the fish starts with.
        pond.player->setSpeeds(145.0f, 110.0f, 0.0f, 0.0f, 550.0f, 10.0f);
        pond.player->setFluidDrag(0.001f);
        pond.player->setDashTime(c.dashing ? 0.2f : 0.0f);
        pond.player->setVelocity(Vec2(0.0f, -100.0f));
        const float y = pond.player->getY();
        pond.player->updateMotion(c.dt);
        EXPECT_NEAR(pond.player->getVelocity().y, -c.speed, 1e-3f);
        // The fish moves by the speed left after the drag: at 1/30 s and 80 px/s that is 2.67
        // pixels up, not the 3.33 of the speed it came with.
        EXPECT_NEAR(pond.player->getY(), y - c.dt * c.speed, 1e-3f);
    }
    // A drag larger than the speed stops the fish; it does not turn it.
    PlayerPond pond;
    pond.swimAt(320.0f, 240.0f);
    // No speeds are set on this pond, so the player's own drags act, and they take more than 50
    // px/s in one frame.
    pond.player->setVelocity(Vec2(50.0f, 0.0f));
    pond.player->updateMotion(1.0f / 30.0f);
    EXPECT_EQ(pond.player->getVelocity().x, 0.0f);
}

// Taken whole at every speed, a drag of u^2 x fluidDrag left less of a
// faster fish past u = 1 / (2 fluidDrag), so a quick flick of the hand, or a
// higher setting, gave a slower fish; beyond that speed the drag stays what
// it is there.
TEST(PlayerMotion, PastTheSpeedWhereTheDragTakesMostItTakesNoMore)
{
    // fluidDrag 0.001 takes most at 500 px/s: 500^2 x 0.001 + 10 = 260.
    struct Case {
        float before;
        bool dashing;
        float after;
    };
    const Case cases[] = {
        { 400.0f, false, 230.0f }, // 400^2 x 0.001 + 10 = 170
        { 500.0f, false, 240.0f }, { 600.0f, false, 340.0f }, { 1000.0f, false, 740.0f },
        { 1000.0f, true, 870.0f }, // half of 260
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " px/s" << (c.dashing ? " dashing" : ""));
        PlayerPond pond;
        pond.swimAt(320.0f, 240.0f);
        // A maxSpeedX of 2000 keeps the cap clear of the fastest case, 1000 px/s, so that only the
        // drag changes the speed.
        pond.player->setSpeeds(2000.0f, 110.0f, 0.0f, 0.0f, 550.0f, 10.0f);
        pond.player->setFluidDrag(0.001f);
        // The dash has to be running during the step for the halved drag: 1000 - 260 / 2 = 870.
        pond.player->setDashTime(c.dashing ? 0.2f : 0.0f);
        pond.player->setVelocity(Vec2(c.before, 0.0f));
        pond.player->updateMotion(1.0f / 30.0f);
        EXPECT_NEAR(pond.player->getVelocity().x, c.after, 1e-2f);
    }
}

// The cap holds the speed the drag leaves: a fish pulled hard swims at the
// cap, not at the cap less the drag.
TEST(PlayerMotion, AFishPulledPastItsCapSwimsAtTheCapFrameAfterFrame)
{
    // A hand of 36 px steers 2: each frame adds 2 x 5000 x the factor / 30,
    // far more than the drag of 10 takes; the cap is the factor x 145.
    for (float factor : { 0.8f, 1.1f, 1.55f }) {
        SCOPED_TRACE(testing::Message() << "factor " << factor);
        PlayerPond pond;
        pond.game.speedFactor = factor;
        pond.swimAt(320.0f, 240.0f);
        pond.player->setSpeeds(145.0f, 110.0f, 0.0f, 0.0f, 5000.0f, 10.0f);
        pond.player->setFluidDrag(0.0f);
        // The first frame starts from rest and the later ones from the cap, where a drag taken
        // after the capping would show.
        for (int frame = 0; frame < 3; ++frame) {
            pond.moveMouse(36, 0);
            pond.player->updateMouseSteering();
            // The pull and the drag come first and the cap last. At factor 0.8 the first frame
            // gains 267 and loses 10, still far above 116, and is cut to 116; in the other order
            // the fish would swim at 106.
            pond.player->updateMotion(1.0f / 30.0f);
            EXPECT_NEAR(pond.player->getVelocity().x, factor * 145.0f, 1e-3f) << "frame " << frame;
        }
    }
}

// A setting named "Mouse speed" that gave a slower fish the higher it was
// set: the factor weighed the quadratic drag too, which held every
// setting's fish below the speed of the one beneath it.
TEST(PlayerMotion, EachHigherSensitivityTakesTheFishFartherInASecondAtEveryHand)
{
    // In rising order, as each distance is compared with that of the factor before it.
    const float factors[] = { 0.8f, 1.1f, 1.3f, 1.55f };
    // The smallest hand is just above the dead zone: 2 / 18 = 0.111. At factor 0.8 it gains 0.111
    // x 1930 x 0.8 / 30 = 5.7 px/s a frame, a little more than the constant drag of 4.75, so even
    // this fish gets under way.
    for (int hand : { 2, 5, 10, 20, 40 }) {
        // Starting from 0 also demands that the lowest factor moves the fish at all.
        float below = 0.0f;
        for (float factor : factors) {
            SCOPED_TRACE(testing::Message() << hand << " px a frame, factor " << factor);
            PlayerPond pond;
            // The stage has to be wide enough that its edge stops no fish: the highest cap is 1.55
            // x 325 = 504 px/s, so in one second from x 2000 the fish stays far from 4000.
            pond.stage.setStageSize(4000, 4000);
            pond.game.speedFactor = factor;
            pond.swimAt(2000.0f, 2000.0f);
            // The plain player's file.
            pond.player->setSpeeds(325.0f, 110.0f, 0.0f, 0.0f, 1930.0f, 4.75f);
            pond.player->setFluidDrag(0.000865f);
            // A reading before the first movement puts the pointer at the held point, so that the
            // first frame measures its own pixels and nothing from before.
            pond.player->updateMouseSteering();
            for (int frame = 0; frame < 30; ++frame) {
                pond.moveMouse(hand, 0);
                pond.frames(1);
            }
            const float distance = pond.player->getX() - 2000.0f;
            EXPECT_GT(distance, below);
            below = distance;
        }
    }
}

TEST(PlayerMotion, AStunnedFishIsNotSteeredButStillSlows)
{
    PlayerPond pond;
    pond.swimAt(320.0f, 240.0f);
    pond.player->setSpeeds(145.0f, 110.0f, 0.0f, 0.0f, 900.0f, 6.0f);
    pond.player->setFluidDrag(0.0f);
    // The last argument leaves out the stun's effect, the sound among it; the stun itself holds
    // all the same.
    pond.player->stun(1.0f, nullptr, false);
    EXPECT_EQ(pond.player->stunTime(), 1.0f);
    EXPECT_TRUE(pond.game.sounds.empty()) << "a stun without its effect is silent";
    pond.player->setVelocity(Vec2(50.0f, 0.0f));
    // Steered, it would gain 2 x 900 x 1.1 / 30 = 66 px/s; stunned only the drag of 6 acts.
    pond.moveMouse(36, 0);
    pond.player->updateMouseSteering();
    pond.player->updateMotion(1.0f / 30.0f);
    // 50 - 6 = 44: being stunned takes away the pull and leaves the drag.
    EXPECT_NEAR(pond.player->getVelocity().x, 44.0f, 1e-3f);
}

// 20 pixels steer 1.11, which gains 1.11 x 550 x 1.1 / 30 = 22 px/s a frame. The constant drag of
// 150 takes all of it in the same frame, so no speed is carried over to the next and the pull
// cannot add up.
TEST(PlayerMotion, WithTheDefaultDragSteeringAloneNeverMovesTheFish)
{
    PlayerPond pond;
    pond.swimAt(320.0f, 240.0f);
    pond.player->setSpeeds(145.0f, 110.0f, 0.0f, 0.0f, 550.0f, 150.0f);
    pond.player->setFluidDrag(0.5f);
    for (int i = 0; i < 30; ++i) {
        pond.moveMouse(20, 0);
        pond.frames(1);
        // An assertion, so the first frame with any speed ends the test instead of thirty frames
        // reporting the same thing.
        ASSERT_EQ(pond.player->getVelocity().x, 0.0f) << "frame " << i;
    }
}

TEST(PlayerMotion, TheClampStopsOnlyTheComponentThatLeadsOutByFacing)
{
    // Collision rectangle 60 x 31: facing left the head's x stays within 5
    // and 640 - 60 - 5 = 575, facing right within 65 and 635; its y within
    // the integer halves 15 and 480 - 15 = 465.
    struct Case {
        // Facing right puts the head at the other end of the body, which is why the limits in x
        // differ by facing and those in y do not.
        bool right;
        float headX, headY;
        Vec2 velocity;
        Vec2 kept;
    };
    // A fish past a limit keeps a velocity that leads back in, and the other component is left
    // alone in either case. The two cases at 15.25 and 464.75 fix the rounding: half of 31 is
    // taken as 15, not 15.5, so both are still inside and keep their speed.
    const Case cases[] = {
        { false, 4.0f, 240.0f, Vec2(-50.0f, 20.0f), Vec2(0.0f, 20.0f) },
        { false, 4.0f, 240.0f, Vec2(50.0f, -20.0f), Vec2(50.0f, -20.0f) },
        { false, 576.0f, 240.0f, Vec2(50.0f, 0.0f), Vec2(0.0f, 0.0f) },
        { false, 570.0f, 240.0f, Vec2(50.0f, 0.0f), Vec2(50.0f, 0.0f) },
        { true, 64.0f, 240.0f, Vec2(-50.0f, 0.0f), Vec2(0.0f, 0.0f) },
        { true, 70.0f, 240.0f, Vec2(-50.0f, 0.0f), Vec2(-50.0f, 0.0f) },
        { true, 636.0f, 240.0f, Vec2(50.0f, 10.0f), Vec2(0.0f, 10.0f) },
        { false, 320.0f, 14.0f, Vec2(10.0f, -30.0f), Vec2(10.0f, 0.0f) },
        { false, 320.0f, 466.0f, Vec2(0.0f, 30.0f), Vec2(0.0f, 0.0f) },
        { false, 320.0f, 466.0f, Vec2(0.0f, -30.0f), Vec2(0.0f, -30.0f) },
        { false, 320.0f, 15.25f, Vec2(0.0f, -30.0f), Vec2(0.0f, -30.0f) },
        { false, 320.0f, 464.75f, Vec2(0.0f, 30.0f), Vec2(0.0f, 30.0f) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.right ? "right " : "left ") << c.headX << ", " << c.headY);
        PlayerPond pond;
        pond.swimAt(320.0f, 240.0f);
        // Only the width and height of the rectangle matter for the limits, so it can lie at the
        // origin.
        CollisionRect rect;
        rect.setFromRect(Rect(0.0f, 0.0f, 60.0f, 31.0f));
        pond.player->setCollisionRect(rect);
        // A negative x scale faces the fish right. It is set before the head is placed, because
        // turning moves the head to the other end.
        pond.player->setScale(c.right ? -1.0f : 1.0f, 1.0f);
        putHeadAt(*pond.player, c.headX, c.headY);
        pond.player->setVelocity(c.velocity);
        pond.player->clampToScreen();
        EXPECT_EQ(pond.player->getVelocity().x, c.kept.x);
        EXPECT_EQ(pond.player->getVelocity().y, c.kept.y);
    }

    // The Fury's hunt goes where it will.
    PlayerPond pond;
    pond.swimAt(320.0f, 240.0f);
    // In this state the clamp leaves both components alone, although the head is past the limits
    // at the left and at the top.
    pond.player->setState(PlayerFishState::Fury);
    putHeadAt(*pond.player, 4.0f, 14.0f);
    pond.player->setVelocity(Vec2(-50.0f, -30.0f));
    pond.player->clampToScreen();
    EXPECT_EQ(pond.player->getVelocity().x, -50.0f);
    EXPECT_EQ(pond.player->getVelocity().y, -30.0f);

    // A body wider than the int range is held to it, and its left limit,
    // w + 5 facing right, lies beyond it rather than wrapping round.
    PlayerPond wide;
    wide.swimAt(320.0f, 240.0f);
    CollisionRect huge;
    huge.setFromRect(Rect(0.0f, 0.0f, 3.0e9f, 31.0f));
    wide.player->setCollisionRect(huge);
    wide.player->setScale(-1.0f, 1.0f);
    putHeadAt(*wide.player, 320.0f, 240.0f);
    wide.player->setVelocity(Vec2(-50.0f, 0.0f));
    wide.player->clampToScreen();
    // The limit lies far to the right of the head at 320, so the fish counts as out at the left
    // and is stopped. A limit wrapped round to a negative number would have let it swim on.
    EXPECT_EQ(wide.player->getVelocity().x, 0.0f);
}

// The dash sets the speed to 3 x 145 = 435 px/s without the sensitivity factor. The sign is
// negative as the fish at rest faces left.
TEST(PlayerDash, FromRestItGoesThreeTimesMaxSpeedTheFacingWayAndIsCappedNextStep)
{
    PlayerPond pond;
    pond.swimAt(320.0f, 240.0f);
    pond.player->setSpeeds(145.0f, 110.0f, 0.0f, 0.0f, 550.0f, 0.0f);
    pond.player->setFluidDrag(0.0f);
    pond.player->dash();
    EXPECT_FLOAT_EQ(pond.player->getVelocity().x, -435.0f);
    EXPECT_EQ(pond.player->getVelocity().y, 0.0f);
    EXPECT_FLOAT_EQ(pond.player->dashTime(), 0.25f);
    EXPECT_FLOAT_EQ(pond.player->dashCooldown(), 0.4f);
    EXPECT_EQ(countOf(pond.game.soundNames(), "playerDash"), 1);
    pond.player->updateMotion(1.0f / 30.0f);
    // The dash still has time to run, but the cap holds in it too: 1.1 x 145 = 159.5 px/s after
    // one step.
    EXPECT_FLOAT_EQ(pond.player->getVelocity().x, -159.5f);
}

TEST(PlayerDash, IsRefusedWhileStunnedAndInTheStatesThatDoNotSwim)
{
    // The states in which a dash changes nothing: no speed and no sound.
    const PlayerFishState refused[] = { PlayerFishState::Special, PlayerFishState::Dead,
        PlayerFishState::BeingEaten, PlayerFishState::Fury, PlayerFishState::Spawning };
    for (PlayerFishState state : refused) {
        SCOPED_TRACE(static_cast<int>(state));
        PlayerPond pond;
        pond.swimAt(320.0f, 240.0f);
        pond.player->setState(state);
        pond.player->dash();
        EXPECT_EQ(pond.player->getVelocity().x, 0.0f);
        EXPECT_TRUE(pond.game.sounds.empty());
    }
    PlayerPond pond;
    pond.swimAt(320.0f, 240.0f);
    pond.player->setStunTime(1.0f);
    pond.player->dash();
    EXPECT_EQ(pond.player->getVelocity().x, 0.0f);
    // The stun is lifted first, so that the last dash tests the Invincible state alone, in which
    // dashing is allowed.
    pond.player->setStunTime(0.0f);
    pond.player->setState(PlayerFishState::Invincible);
    pond.player->dash();
    EXPECT_FLOAT_EQ(pond.player->getVelocity().x, -435.0f);
}

// Handled and dashing are separate answers: space during the cooldown is taken by the player but
// does not dash, while control dashes in spite of the cooldown. Ready means below 0, so a cooldown
// of exactly 0 still refuses the left button. The keys 36 and 41 mark the two ends of the arrows'
// range, 37 to 40.
TEST(PlayerInput, KeysAndButtons)
{
    struct Case {
        const char* what;
        // The mouse handlers give no answer, so their lambdas return true themselves; for them
        // only the dash is really tested.
        std::function<bool(OpenPlayer&)> act;
        float cooldown;
        bool handled;
        bool dashes;
    };
    const Case cases[] = {
        { "control ignores the cooldown", [](OpenPlayer& p) { return p.keyDown(17); }, 0.3f, true, true },
        { "space when ready", [](OpenPlayer& p) { return p.keyDown(32); }, -0.1f, true, true },
        { "space cooling down", [](OpenPlayer& p) { return p.keyDown(32); }, 0.3f, true, false },
        { "an arrow", [](OpenPlayer& p) { return p.keyDown(37); }, -0.1f, true, false },
        { "the last arrow", [](OpenPlayer& p) { return p.keyDown(40); }, -0.1f, true, false },
        { "another key", [](OpenPlayer& p) { return p.keyDown(65); }, -0.1f, false, false },
        { "an arrow released", [](OpenPlayer& p) { return p.keyUp(38); }, -0.1f, true, false },
        { "control released", [](OpenPlayer& p) { return p.keyUp(17); }, -0.1f, false, false },
        { "the last arrow released", [](OpenPlayer& p) { return p.keyUp(40); }, -0.1f, true, false },
        { "the first arrow released", [](OpenPlayer& p) { return p.keyUp(37); }, -0.1f, true, false },
        { "the key before the arrows", [](OpenPlayer& p) { return p.keyDown(36); }, -0.1f, false, false },
        { "the key after them released", [](OpenPlayer& p) { return p.keyUp(41); }, -0.1f, false, false },
        { "left press when ready",
            [](OpenPlayer& p) {
                p.onLeftButtonDown();
                return true;
            },
            -0.1f, true, true },
        { "left press cooling down",
            [](OpenPlayer& p) {
                p.onLeftButtonDown();
                return true;
            },
            0.0f, true, false },
        { "right press",
            [](OpenPlayer& p) {
                p.onRightButtonDown();
                return true;
            },
            -0.1f, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPond pond;
        pond.swimAt(320.0f, 240.0f);
        // Set after the fish has been brought into play and right before the act, so that no frame
        // runs the cooldown down in between.
        pond.player->setDashCooldown(c.cooldown);
        EXPECT_EQ(c.act(*pond.player), c.handled);
        // The dash is recognised by its sound, which it plays once.
        EXPECT_EQ(countOf(pond.game.soundNames(), "playerDash"), c.dashes ? 1 : 0);
    }
}

TEST(PlayerInput, EachClickShakesOffPartOfAPoisonInsteadOfDashing)
{
    PlayerPond pond;
    pond.swimAt(320.0f, 240.0f);
    // The dash is ready, so only the poison can be what keeps the left click from dashing.
    pond.player->setDashCooldown(-1.0f);
    pond.player->setPoisonTime(2.0f);
    pond.player->onLeftButtonDown();
    // Either button takes 0.6 s off: 2.0, 1.4, 0.8.
    EXPECT_FLOAT_EQ(pond.player->poisonTime(), 1.4f);
    pond.player->onRightButtonDown();
    EXPECT_FLOAT_EQ(pond.player->poisonTime(), 0.8f);
    EXPECT_TRUE(pond.game.sounds.empty());
}

// The player's size is 0.5 here, so an eater of 0.6 is larger and one of 0.5 is not: the
// comparison is strict. Swimming or in its special the player can be eaten; in the other states
// listed, on a stage already won or showing results, and on the menu it counts as no fish's prey.
TEST(PlayerVictim, WhoMayEatThePlayerByStateAndStage)
{
    struct Case {
        PlayerFishState state;
        StageState stageState;
        StageType type;
        bool smaller;
    };
    const Case cases[] = {
        { PlayerFishState::Swim, StageState::playing, StageType::normal, true },
        { PlayerFishState::Special, StageState::playing, StageType::normal, true },
        { PlayerFishState::Grow, StageState::playing, StageType::normal, false },
        { PlayerFishState::BeingEaten, StageState::playing, StageType::normal, false },
        { PlayerFishState::Dead, StageState::playing, StageType::normal, false },
        { PlayerFishState::Spawning, StageState::playing, StageType::normal, false },
        { PlayerFishState::Invincible, StageState::playing, StageType::normal, false },
        { PlayerFishState::Fury, StageState::playing, StageType::normal, false },
        { PlayerFishState::Swim, StageState::goalReached, StageType::normal, false },
        { PlayerFishState::Swim, StageState::results, StageType::normal, false },
        { PlayerFishState::Swim, StageState::playing, StageType::menu, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
            << "state " << static_cast<int>(c.state) << ", stage state " << static_cast<int>(c.stageState)
            << ", type " << static_cast<int>(c.type));
        PlayerPond pond;
        pond.swimAt(320.0f, 240.0f);
        // Set after swimAt, which brings the fish into play in the first place; the stage's state
        // and type follow for the same reason.
        pond.player->setState(c.state);
        pond.stage.stageState = c.stageState;
        pond.stage.setStageType(c.type);
        EXPECT_EQ(pond.player->isSmallerThan(0.6f), c.smaller);
        EXPECT_FALSE(pond.player->isSmallerThan(0.5f)) << "no fish of its own size";
    }
}

// An invincible or raging player cannot be eaten but may still bite; the two questions are
// answered apart from each other.
TEST(PlayerVictim, ThePlayerMayBiteUnlessSpawningDeadHiddenOrOnTheMenu)
{
    struct Case {
        PlayerFishState state;
        bool visible;
        StageType type;
        bool canEat;
    };
    const Case cases[] = {
        { PlayerFishState::Swim, true, StageType::normal, true },
        { PlayerFishState::Invincible, true, StageType::normal, true },
        { PlayerFishState::Fury, true, StageType::normal, true },
        { PlayerFishState::Spawning, true, StageType::normal, false },
        { PlayerFishState::Dead, true, StageType::normal, false },
        { PlayerFishState::Swim, false, StageType::normal, false },
        { PlayerFishState::Swim, true, StageType::menu, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        PlayerPond pond;
        pond.swimAt(320.0f, 240.0f);
        pond.player->setState(c.state);
        pond.player->setVisible(c.visible);
        pond.stage.setStageType(c.type);
        // No victim is passed, as these cases turn on the player's state, its visibility and the
        // stage's type alone.
        EXPECT_EQ(pond.player->canEat(nullptr), c.canEat);
    }
}

TEST(PlayerVictim, AnInvinciblePlayerIsNotTakenAndABiteKillsWithAChompAtTheHead)
{
    PlayerPond pond;
    engine::RefPtr<StripFish> shark = pond.add(140, 84, StripCounts {}, 2.0f, 400.0f, 240.0f);
    shark->setClassName("Shark");
    pond.swimAt(320.0f, 240.0f);
    pond.player->setInvincible(1.0f);
    // The swallow is refused by its return value and the state is left alone, so the eater can
    // tell that it got nothing.
    EXPECT_FALSE(pond.player->eaten(shark.get()));
    EXPECT_EQ(pond.player->getState(), PlayerFishState::Invincible);

    // Leaving the Invincible state is enough for the same shark to succeed.
    pond.player->setState(PlayerFishState::Swim);
    // Read while the player is alive; dying sets its scale to 0, and the dead fish goes along with
    // its eater.
    const Vec2 head = pond.player->getHeadPoint();
    // A draw of 0 puts the splat 15 pixels below the head: y - (-15).
    EXPECT_EQ(scriptedDraws("eaten", { 0 }, [&] { EXPECT_TRUE(pond.player->eaten(shark.get())); }), "");
    ASSERT_EQ(pond.stage.chompSplats.size(), 1u);
    EXPECT_EQ(pond.stage.chompSplats[0].kind, 0);
    // Unlike the splat of the player's own swallows this one is shifted only in y, hence the
    // single draw.
    EXPECT_FLOAT_EQ(pond.stage.chompSplats[0].x, head.x);
    EXPECT_FLOAT_EQ(pond.stage.chompSplats[0].y, head.y + 15.0f);
    // The stage is told of the death, with the eater's class name, before any other call reaches
    // it.
    EXPECT_EQ(pond.stage.calls.front(), "onPlayerKilled Shark");
    EXPECT_TRUE(pond.player->isDead());
}

// A normal stage, a time attack and a survival cost one of the 3 lives and show "SORRY"; survival
// also resets its clock. Both bonus stages cost no life and end with the time-up notice instead.
TEST(PlayerDeath, ByStageType)
{
    struct Case {
        StageType type;
        int livesLeft;
        bool clockReset;
        // The name of the stage call the death has to make exactly once.
        const char* ending;
    };
    const Case cases[] = {
        { StageType::normal, 2, false, "showSorry" },
        { StageType::timeAttack, 2, false, "showSorry" },
        { StageType::survival, 2, true, "showSorry" },
        { StageType::timedBonus, 3, false, "timeUp" },
        { StageType::bonus, 3, false, "timeUp" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        PlayerPond pond;
        pond.stage.setStageType(c.type);
        pond.swimAt(320.0f, 240.0f);
        pond.game.sounds.clear();
        // Poisoned beforehand, so that the 0 read after the death shows that dying cures it.
        pond.player->setPoisonTime(2.0f);
        pond.player->die();
        EXPECT_EQ(pond.game.livesLeft, c.livesLeft);
        EXPECT_EQ(pond.stage.count("resetClock"), c.clockReset ? 1 : 0);
        EXPECT_EQ(pond.stage.count(c.ending), 1);
        // Dying without an eater reports the name None.
        EXPECT_EQ(pond.stage.count("onPlayerKilled None"), 1);
        EXPECT_EQ(pond.stage.toolTips, std::vector<ToolTipType> { ToolTipType::playerKilled });
        EXPECT_EQ(pond.game.soundNames(), std::vector<std::string> { "playerDie" });
        EXPECT_TRUE(pond.player->isDead());
        EXPECT_FLOAT_EQ(pond.player->deathTimer(), 3.0f);
        EXPECT_EQ(pond.player->poisonTime(), 0.0f);
        // A scale of 0 in x is what hides the dead fish.
        EXPECT_EQ(pond.player->getScale().x, 0.0f);
        EXPECT_FALSE(pond.player->canBeStunned());
    }
    PlayerPond menu;
    // On the menu a death is ignored as a whole: the state stays and the stage gets no call.
    menu.stage.setStageType(StageType::menu);
    menu.swimAt(320.0f, 240.0f);
    menu.player->die();
    EXPECT_FALSE(menu.player->isDead());
    EXPECT_TRUE(menu.stage.calls.empty());
}

TEST(PlayerDeath, AfterThreeSecondsARespawnOrGameOverOrNothingOnBonusStages)
{
    struct Case {
        StageType type;
        int lives;
        PlayerFishState after;
        int gameOvers;
    };
    const Case cases[] = {
        { StageType::normal, 2, PlayerFishState::Spawning, 0 },
        { StageType::normal, 0, PlayerFishState::Dead, 1 },
        { StageType::bonus, 2, PlayerFishState::Dead, 0 },
        { StageType::timedBonus, 2, PlayerFishState::Dead, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << ", lives " << c.lives);
        PlayerPond pond;
        pond.stage.setStageType(c.type);
        pond.swimAt(320.0f, 240.0f);
        // One life more than the case wants left, because die takes one on a normal stage.
        pond.game.livesLeft = c.lives + 1;
        pond.player->die();
        ASSERT_EQ(pond.game.livesLeft, c.type == StageType::normal ? c.lives : c.lives + 1);
        // The bonus stages took no life, so the count is set by hand to make the case's number
        // hold for every type.
        pond.game.livesLeft = c.lives;
        // Thirty frames of 0.1 s use up the 3 s exactly, and the wait is over only in the frame
        // after that.
        pond.frames(30, 0.1f);
        EXPECT_EQ(pond.player->getState(), PlayerFishState::Dead) << "still waiting at 3.0 s";
        pond.frames(1, 0.1f);
        EXPECT_EQ(pond.player->getState(), c.after);
        EXPECT_EQ(pond.stage.count("showGameOver"), c.gameOvers);
        // Only a respawn takes "SORRY" down; under game over it stays.
        EXPECT_EQ(pond.stage.count("hideSorry"), c.after == PlayerFishState::Spawning ? 1 : 0);
    }
}

TEST(PlayerRespawn, CentredAboveTheStageItSinksAndTurnsInvincibleBelowFourTenths)
{
    PlayerPond pond;
    pond.swimAt(100.0f, 100.0f);
    pond.game.sounds.clear();
    pond.player->respawn();
    EXPECT_EQ(pond.player->getState(), PlayerFishState::Spawning);
    EXPECT_FLOAT_EQ(pond.player->getX(), 320.0f);
    // The start lies a whole body and 50 pixels more above the stage, so the fish enters from out
    // of sight.
    EXPECT_FLOAT_EQ(pond.player->getY(), -pond.player->getBounds().height() - 50.0f);
    EXPECT_EQ(pond.stage.count("hideSorry"), 1);
    EXPECT_EQ(pond.stage.count("restoreAmbient"), 1);

    float y = pond.player->getY();
    int frames = 0;
    // The way from above the stage down to 192 takes about 81 frames for this fish of 52 pixels'
    // height. The limit of 200 only keeps a fish that does not arrive from looping without end.
    while (pond.player->getState() == PlayerFishState::Spawning && frames < 200) {
        // 192 is four tenths of the stage's height of 480. A fish still spawning at the start of a
        // frame may not have passed it.
        ASSERT_LE(pond.player->getHeadPoint().y, 192.0f);
        pond.frames(1);
        ++frames;
        // The frame that ends the spawn is left out of the speed check, since another state has
        // taken over by then.
        if (pond.player->getState() == PlayerFishState::Spawning) {
            EXPECT_NEAR(pond.player->getY() - y, 100.0f / 30.0f, 1e-3f) << "sinks at 100 px/s";
            y = pond.player->getY();
        }
    }
    EXPECT_EQ(pond.player->getState(), PlayerFishState::Invincible);
    EXPECT_GT(pond.player->getHeadPoint().y, 192.0f);
    EXPECT_FLOAT_EQ(pond.player->invincibleTime(), 3.0f);
    // The two answers differ in this state: an invincible fish can be pushed about but not
    // stunned.
    EXPECT_TRUE(pond.player->canBePushed());
    EXPECT_FALSE(pond.player->canBeStunned());
    // The sounds were cleared before the respawn, so the count covers the whole way down: the
    // sound plays once and not in each frame.
    EXPECT_EQ(countOf(pond.game.soundNames(), "playerSpawn"), 1);
}

TEST(PlayerRespawn, BlinksEveryTenthFromAFifthOfASecondUntilTheInvincibilityEnds)
{
    PlayerPond pond;
    pond.swimAt(320.0f, 240.0f);
    pond.player->respawn();
    // dt 0.03: the blink timer of 0.2 runs out in frame 7, then every 4th.
    std::vector<int> toggles;
    bool lit = false;
    int frame = 0;
    // The loop covers the sinking, about 2.7 s, and the 3 s of invincibility, some 190 frames of
    // 0.03 s; 400 is only a stop for a fish that does not get there.
    while (pond.player->getState() != PlayerFishState::Swim && frame < 400) {
        pond.frames(1, 0.03f);
        ++frame;
        const bool now = pond.player->getAddColor().x > 0.0f;
        if (now != lit)
            toggles.push_back(frame);
        lit = now;
        if (now) {
            EXPECT_FLOAT_EQ(pond.player->getAddColor().y, 0.25f);
        }
    }
    // Checked first, as the lines below read three elements.
    ASSERT_GE(toggles.size(), 3u);
    // Seven frames make 0.21 s, the first time past 0.2, while the fish is still sinking. Each
    // later wait of 0.1 s needs four frames, 0.12 s; the time left over is dropped, or the third
    // change would come at frame 14 instead of 15.
    EXPECT_EQ(toggles[0], 7);
    EXPECT_EQ(toggles[1], 11);
    EXPECT_EQ(toggles[2], 15);
    EXPECT_FALSE(lit) << "the colour clears when the invincibility ends";
    EXPECT_TRUE(pond.player->canBeStunned());
}

TEST(PlayerSteering, TheFirstReadingAfterAStretchWithoutOneMeasuresFromTheOldPoint)
{
    PlayerPond pond;
    pond.swimAt(320.0f, 240.0f);
    // This reading warps the pointer to the held point, from which the next one measures, however
    // much later it comes.
    pond.player->updateMouseSteering();
    // Frames without a reading (dead, a lure, the Fury) let the mouse run on.
    for (int i = 0; i < 9; ++i)
        pond.moveMouse(10, 0);
    pond.player->updateMouseSteering();
    // Nine movements of 10 pixels have added up to 90, and 90 / 18 = 5. Nothing limits the offset
    // itself.
    EXPECT_FLOAT_EQ(pond.player->steerOffset().x, 5.0f);
    pond.player->updateMotion(1.0f / 30.0f);
    // The large offset does no harm to the speed, since the cap is laid on the velocity: 1.1 x 145
    // = 159.5.
    EXPECT_LE(pond.player->getVelocity().length(), 159.5f + 1e-3f) << "held to the cap";
}

TEST(PlayerVictim, TheShieldGuardsAgainstTheLastFishThatAskedToEatThePlayer)
{
    PlayerPond pond;
    engine::RefPtr<StripFish> first = pond.add(140, 84, StripCounts {}, 2.0f, 400.0f, 240.0f);
    engine::RefPtr<StripFish> second = pond.add(140, 84, StripCounts {}, 2.0f, 200.0f, 240.0f);
    pond.swimAt(320.0f, 240.0f);
    // One charge is enough for the whole test; the guard it feeds is bound to a fish and to a
    // time.
    pond.player->setShieldCharges(1);
    // Asking changes the player: with a charge in hand the first question is answered yes, starts
    // the guard of 1.6 s and remembers who asked. The same fish asking again is then refused.
    EXPECT_TRUE(pond.player->isEdibleBy(first.get()));
    EXPECT_FLOAT_EQ(pond.player->shieldGuardTime(), 1.6f);
    EXPECT_FALSE(pond.player->isEdibleBy(first.get())) << "guarded";
    pond.player->startEaten(first.get(), 0.2f);
    EXPECT_EQ(pond.player->getState(), PlayerFishState::Swim) << "the guarded bite is ignored";
    // Another fish is not held off by the guard, and its question makes it the remembered one in
    // place of the first.
    EXPECT_TRUE(pond.player->isEdibleBy(second.get()));
    // The guard moved on: the first fish's swallow now kills.
    EXPECT_EQ(scriptedDraws("eaten", { 0 }, [&] { EXPECT_TRUE(pond.player->eaten(first.get())); }), "");
    EXPECT_TRUE(pond.player->isDead());
}

namespace {

// A form that counts its clean-ups.
class CountingForm : public OpenPlayer {
public:
    // Enters the state and nothing else, so that only the ways out of it are tested.
    void startSpecial() override { setState(PlayerFishState::Special); }
    // Counts the calls instead of undoing anything; a second call for the same special would show
    // as 2.
    void abandonSpecial() override { ++cleanUps; }
    int cleanUps = 0;
};

} // namespace

// The clean-up runs once for each special that is cut short. A bite leaves the special at once, so
// a death following it finds nothing more to clean up. A guarded bite is ignored and the special
// goes on, hence 0.
TEST(PlayerSpecial, ABiteOrADeathEndsTheSpecialThroughTheFormsCleanUp)
{
    struct Case {
        const char* what;
        bool special;
        // Whether the eater has already asked once and so stands under the shield's guard.
        bool shielded;
        std::function<void(CountingForm&, FishBase*)> act;
        int cleanUps;
    };
    const Case cases[] = {
        { "bitten in its special", true, false, [](CountingForm& p, FishBase* e) { p.startEaten(e, 0.2f); },
            1 },
        { "bitten swimming", false, false, [](CountingForm& p, FishBase* e) { p.startEaten(e, 0.2f); }, 0 },
        { "a guarded bite", true, true, [](CountingForm& p, FishBase* e) { p.startEaten(e, 0.2f); }, 0 },
        { "killed in its special", true, false, [](CountingForm& p, FishBase*) { p.die(); }, 1 },
        { "swallowed after the bite", true, false,
            [](CountingForm& p, FishBase* e) {
                p.startEaten(e, 0.2f);
                p.die();
            },
            1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPond pond;
        engine::RefPtr<StripFish> eater = pond.add(140, 84, StripCounts {}, 2.0f, 400.0f, 240.0f);
        // The pond's own player is replaced by the counting form, built with strips of its own.
        engine::RefPtr<CountingForm> form
            = pond.strips.fish<CountingForm>(80, 52, StripCounts { 8, 7, 8, 6 });
        // The level comes before the respawn, which reads the fish's level for its points and
        // scale.
        form->addSizeLevel(0.5f, 1.0f, 0);
        pond.stage.setPlayerFish(form.get());
        form->respawn();
        // Skips the sinking and the invincibility, in which a bite would not count.
        form->setState(PlayerFishState::Swim);
        // A charge alone guards against nobody. The eater has to ask once, which starts the guard
        // against it.
        if (c.shielded) {
            form->setShieldCharges(1);
            form->isEdibleBy(eater.get());
        }
        if (c.special)
            form->startSpecial();
        c.act(*form, eater.get());
        EXPECT_EQ(form->cleanUps, c.cleanUps);
    }
}

TEST(PlayerRespawn, EndsTheRunningBonusesAndTheComboButKeepsTheShield)
{
    PlayerPond pond;
    pond.swimAt(320.0f, 240.0f);
    // Set before the bonus is eaten, so that 145, 110 and 1000 are the plain values the respawn
    // has to bring back.
    pond.player->setSpeeds(145.0f, 110.0f, 0.0f, 0.0f, 1000.0f, 7.0f);
    engine::RefPtr<StripFish> speed = pond.add(40, 26, StripCounts {}, 0.2f, 0.0f, 0.0f);
    speed->setClassName("BonusBubbleSpeed");
    pond.player->onAteFish(speed.get());
    engine::RefPtr<StripFish> twice = pond.add(40, 26, StripCounts {}, 0.2f, 0.0f, 0.0f);
    twice->setClassName("BonusBubble2X");
    pond.player->onAteFish(twice.get());
    // Makes sure that the bonus is running, 1.8 times the speed; otherwise the plain speed after
    // the respawn would prove nothing.
    ASSERT_FLOAT_EQ(pond.player->maxSpeedX(), 145.0f * 1.8f);
    pond.player->setCombo(9, 0.5f);
    pond.player->setShieldCharges(1);
    pond.player->setStunTime(1.0f);
    // Away from the lock's held point, so that the last check can tell which point the steering is
    // measured from.
    pond.cursor.at = { 500, 100 };

    pond.player->respawn();
    EXPECT_FLOAT_EQ(pond.player->maxSpeedX(), 145.0f);
    EXPECT_FLOAT_EQ(pond.player->maxSpeedY(), 110.0f);
    EXPECT_FLOAT_EQ(pond.player->accelRate(), 1000.0f);
    // A time below 0 means that the bonus is not running. The same holds for the doubled points
    // and the stun.
    EXPECT_LT(pond.player->getSpeedBonusTime(), 0.0f);
    EXPECT_LT(pond.player->getDoublePointsTime(), 0.0f);
    EXPECT_EQ(pond.player->getComboCount(), 0);
    EXPECT_EQ(pond.player->comboLevel(), 1);
    // The combo starts afresh with its full time of 1.1 s and not with the 0.5 s that were left.
    EXPECT_FLOAT_EQ(pond.player->comboTimer(), 1.1f);
    EXPECT_LT(pond.player->stunTime(), 0.0f);
    EXPECT_EQ(pond.player->shieldCharges(), 1) << "the shield carries over";
    // Steering measures from where the cursor was at the respawn.
    pond.player->setCursorLock(false);
    pond.moveMouse(18, 0);
    pond.player->updateMouseSteering();
    // 18 pixels from (500, 100) steer 1. Measured from the held point, 325, the offset would be
    // far larger.
    EXPECT_FLOAT_EQ(pond.player->steerOffset().x, 1.0f);
}

TEST(PlayerDeath, TheDeadFishStaysWithItsEaterUntilTheWaitEnds)
{
    PlayerPond pond;
    engine::RefPtr<StripFish> shark = pond.add(140, 84, StripCounts {}, 2.0f, 400.0f, 240.0f);
    pond.swimAt(320.0f, 240.0f);
    EXPECT_EQ(scriptedDraws("eaten", { 0 }, [&] { pond.player->eaten(shark.get()); }), "");
    // The eater is moved after the swallow, so the player can only get to this place by following
    // it.
    shark->setPosition(200.0f, 100.0f);
    // The player, first in the list, takes the eater's place before the
    // eater swims on.
    pond.frames(1);
    EXPECT_FLOAT_EQ(pond.player->getX(), 200.0f);
    EXPECT_FLOAT_EQ(pond.player->getY(), 100.0f);
}

TEST(PlayerBounds, TheInsetFrameIsUnitedAwayAtOnceAndStarsAndMeterStayOut)
{
    PlayerPond pond;
    pond.swimAt(320.0f, 240.0f);
    pond.player->updateBounds();
    // The 80 x 52 frame less 10 pixels a side lasts no time: the fish moved
    // to where it stands unites its children again, and the points and the
    // rectangles follow that union, not the inset frame.
    const Rect& united = pond.player->getBounds();
    EXPECT_EQ(united.left, 320.0f);
    EXPECT_EQ(united.top, 240.0f);
    EXPECT_EQ(united.right, 400.0f);
    EXPECT_EQ(united.bottom, 292.0f);
    // Facing left, the head point is the middle of the left edge: 240 + 52 / 2 = 266.
    EXPECT_EQ(pond.player->getHeadPoint().x, 320.0f);
    EXPECT_EQ(pond.player->getHeadPoint().y, 266.0f);
    EXPECT_EQ(pond.player->getCollisionRect().getRect().left, 320.0f);
    EXPECT_EQ(pond.player->getCollisionRect().getRect().top, 240.0f);

    pond.frames(1);
    // Kept as a copy, so that it still holds the old bounds once the next frame has worked out new
    // ones.
    const Rect before = pond.player->getBounds();
    EXPECT_EQ(before.width(), 80.0f) << "the children's union";
    // The poison meter (82 pixels wide, above the fish) and the stun stars
    // show, but the bounds and the points do not follow them.
    pond.player->poison(5.0f, nullptr, true);
    pond.frames(1);
    const Rect after = pond.player->getBounds();
    // All four edges are compared: a meter above the fish would raise the top, and one 82 pixels
    // wide would widen the 80 of the body.
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.bottom, before.bottom);
}

TEST(PlayerUpdate, TheTimersRunBeforeTheStatesHandler)
{
    // The speed bonus ends in the update's timers, the spawn's sound plays
    // in its handler, the last step.
    PlayerPond pond;
    // The respawn comes first, as it would end a speed bonus eaten before it.
    pond.player->respawn();
    engine::RefPtr<StripFish> speed = pond.add(40, 26, StripCounts {}, 0.2f, 0.0f, 0.0f);
    speed->setClassName("BonusBubbleSpeed");
    pond.player->onAteFish(speed.get());
    // Less than the coming frame of 0.02 s, so the bonus ends in the same update that plays the
    // spawn's sound.
    pond.player->setSpeedBonusTime(0.01f);
    // The spawn's sound has not been played yet at this point: it comes with the first update and
    // not with the call to respawn.
    pond.game.sounds.clear();
    pond.frames(1, 0.02f);
    // The order of the two names is the point of the test: a handler that ran before the timers
    // would put playerSpawn first.
    EXPECT_EQ(pond.game.soundNames(), (std::vector<std::string> { "playerSpeedDown", "playerSpawn" }));
    EXPECT_FLOAT_EQ(pond.player->maxSpeedX(), 145.0f);
}

TEST(PlayerSteering, TheTargetPointIsTheCursorOnTheStageOrNone)
{
    PlayerPond pond;
    pond.stage.setCamera(100.0f, 50.0f);
    pond.player->setTargetPoint(10.0f, 20.0f, true);
    // The camera's corner is added to the cursor: 10 + 100 and 20 + 50.
    EXPECT_EQ(pond.player->targetPoint().x, 110.0f);
    EXPECT_EQ(pond.player->targetPoint().y, 70.0f);
    pond.player->setTargetPoint(10.0f, 20.0f, false);
    // -1 on both axes stands for no target. The camera is not added to it, so the mark stays the
    // same wherever the view is.
    EXPECT_EQ(pond.player->targetPoint().x, -1.0f);
    EXPECT_EQ(pond.player->targetPoint().y, -1.0f);
}
