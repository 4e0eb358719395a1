// The jelly fish and the mine: the jelly's pulses, its flip, its touch and
// stun, and that nothing eats it; the mine's sinking, what sets it off and
// what does not, one explosion at a time, leaving play after it, the
// staggered exits and the class-wide count.
#include "FishClassPond.h"
#include "support/ScriptedDraws.h"

#include "engine/core/Engine.h"
#include "engine/ui/HsvOffsetFilter.h"
#include "engine/ui/ParticleSystem.h"
#include "game/fish/FishPairs.h"
#include "game/fish/kinds/BasicJellyFish.h"
#include "game/fish/kinds/GoldenMinnow.h"
#include "game/fish/kinds/Mine.h"
#include "game/fish/kinds/PufferFish.h"
#include "game/fish/kinds/SoldierFish.h"
#include "host/Files.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

// A jelly of 40 x 60 frames.
struct JellyPond : FishClassPond {
    JellyPond()
    {
        // The 60 px height given here is the distance the jelly has to rise past the top before it
        // leaves play, so the positions in that test depend on it.
        engine.rules.push_back({ "jelly", 40, 60 });
        frames("jelly.", 1, 6);
        fishStrips();
        jelly = make<BasicJellyFish>("BasicJellyFish");
    }
    engine::RefPtr<BasicJellyFish> jelly;
};

// Mines of 30 x 30 frames, their rectangle centred on the origin, on a
// 640 x 480 stage; the explosion strip, "resources\mine\explode.", read
// from the pond's folder with as many frames as the test asks.
struct MinePond : FishClassPond {
    explicit MinePond(int explosionFrames = 4)
    {
        engine.rules.push_back({ "mine", 30, 30 });
        engine.rules.push_back({ "explode", 64, 64 });
        frames("mine", 0, 3);
        frames("explode.", 1, explosionFrames);
        // Copied into the hook by value, because the hook is still called after this constructor
        // has returned.
        const std::string folder = dir.path() + "/fish/";
        host::setPathHook([folder](std::string_view path) -> std::optional<std::string> {
            // The mine's own effects read as effects without streams.
            if (path.starts_with("config\\FX\\mine"))
                return folder + "none.xml";
            const std::string_view stem = "resources\\mine\\";
            if (!path.starts_with(stem))
                return std::nullopt;
            // Only the part after the stem is kept, so "resources\mine\explode.1" is looked for as
            // "explode.1" in the pond's folder. Paths that match neither prefix get no
            // replacement.
            return folder + std::string(path.substr(stem.size()));
        });
    }
    // The hook is global to the host and points into this pond's folder, so it must not stay set
    // for the next test.
    ~MinePond() { host::setPathHook(nullptr); }

    engine::RefPtr<Mine> mine()
    {
        FishSetup setup;
        // Symmetric about the origin, so the mirroring of a mine's rectangle makes no difference
        // to the tests that use this setup.
        setup.collision = Rect(-15.0f, -15.0f, 15.0f, 15.0f);
        // The speed at which a mine sinks to its depth, checked as its desired velocity in the
        // sinking test.
        setup.maxSpeedY = 40.0f;
        return make<Mine>("Mine", setup);
    }
};

// A mine bobbing in play at (x, y).
engine::RefPtr<Mine> bobbing(MinePond& pond, float x, float y)
{
    engine::RefPtr<Mine> mine = pond.mine();
    // Set before the mine is placed: a mine placed without it starts in Enter and sinks to a drawn
    // depth first.
    mine->setStaticSpawn(true);
    pond.place(*mine, x, y);
    // A frame of no length lets the mine change its state without moving it or advancing the time
    // its bobbing is computed from.
    UpdateContext frame = frameOf(0.0f);
    mine->update(frame);
    return mine;
}

// Updates this one fish and not the stage, so pairs are not resolved and no bounds pass is made.
// Tests that depend on either call it themselves.
void run(FishBase& fish, float dt, int frames = 1)
{
    for (int i = 0; i < frames; ++i) {
        UpdateContext frame = frameOf(dt);
        fish.update(frame);
    }
}

} // namespace

TEST(BasicJellyFish, AMouthOnASmallerFishStillTouchesAndStunsIt)
{
    struct Case {
        const char* what;
        bool player;
        bool stunnable;
        // The touch stuns only a fish smaller than the jelly. The row with 9999 is the boundary:
        // equal is not smaller, so that fish stays unstunned.
        float size; // a jelly in play is of size 9999
        bool stunned;
    };
    const Case cases[] = {
        { "a computer fish", false, true, 0.3f, true },
        { "the player", true, true, 0.3f, true },
        { "a fish that cannot be stunned", false, false, 0.3f, false },
        { "a fish of the jelly's own size", false, true, 9999.0f, false },
    };
    for (const Case& c : cases) {
        JellyPond pond;
        pond.place(*pond.jelly, 100.0f, 100.0f);
        // A mouth reaching 200 px to each side of the jelly at 100 covers a fish at 110 easily.
        // The position is set again after the change, and the assertion on the overlap below makes
        // sure the mouth really lies on the other fish.
        pond.jelly->setHotSpot(-200.0f, -200.0f, 200.0f, 200.0f);
        pond.jelly->setPosition(100.0f, 100.0f);
        engine::RefPtr<SoldierFish> fish = pond.make<SoldierFish>("SoldierFish");
        FishBase* other = fish.get();
        // In the player's row the soldier fish is made but never placed, so the player is the only
        // one the jelly can meet.
        if (c.player) {
            other = &pond.stage.player();
            pond.stage.player().setSize(0.3f);
            // The player is given a body here, as the overlap is measured against its collision
            // rectangle.
            CollisionRect body;
            body.setFromRect(Rect(0.0f, 0.0f, 20.0f, 20.0f));
            other->setCollisionRect(body);
        } else {
            pond.place(*fish, 110.0f, 110.0f);
            fish->setSize(c.size);
        }
        other->setPosition(110.0f, 110.0f);
        if (!c.stunnable)
            fish->startExit(); // a leaving fish cannot be stunned
        // Without this overlap the fish would go uneaten simply for being out of reach, and the
        // checks below would say nothing about the jelly.
        ASSERT_TRUE(pond.jelly->getMouthRect().intersects(other->getCollisionRect().getRect())) << c.what;
        resolveFishPairs(pond.stage, nullptr);
        // Mended: the jelly never bites
        EXPECT_TRUE(other->isInPlay()) << c.what << ": not eaten";
        // Being out of play and being on the way into a mouth are separate states, so both are
        // ruled out.
        EXPECT_FALSE(other->isBeingEaten()) << c.what;
        // The fake player records the length of each stun, so the list also shows that one contact
        // gives a single stun of one second.
        if (c.player)
            EXPECT_EQ(pond.stage.player().stuns, std::vector<float> { 1.0f }) << c.what;
        else
            EXPECT_EQ(fish->state() == AIFishState::Stunned, c.stunned) << c.what;
    }
}

TEST(BasicJellyFish, NothingEatsItAndItSpendsNoShield)
{
    JellyPond pond;
    pond.place(*pond.jelly, 100.0f, 100.0f);
    engine::RefPtr<SoldierFish> fish = pond.make<SoldierFish>("SoldierFish");
    fish->setSize(5000.0f);
    EXPECT_EQ(pond.jelly->getSize(), 9999.0f);
    EXPECT_FALSE(pond.jelly->isEdibleBy(fish.get()));
    // Called directly as well, so the refusal does not depend on a caller having asked isEdibleBy
    // first.
    EXPECT_FALSE(pond.jelly->eaten(fish.get()));
    EXPECT_FALSE(pond.jelly->canEat(&pond.stage.player()));
    EXPECT_EQ(pond.jelly->getFishKind(), FishKind::hazard);
    EXPECT_EQ(pond.jelly->getOpacity(), 0.75f);
}

TEST(BasicJellyFish, ItsSidewaysFlipPersistsIntoTheNextSpawn)
{
    struct Spawn {
        int r; // the flip's draw
        float maxSpeedX;
        bool facingRight;
    };
    // 16384 / 32767 is above one half.
    const Spawn spawns[] = { { 16383, -100.0f, false }, { 16384, -100.0f, false }, { 0, 100.0f, true } };
    // One jelly goes through all the rows, so their order matters. A draw below one half reverses
    // the speed it has from the row before: 16383 turns 100 into -100, 16384 leaves it at -100,
    // and 0 turns it back to 100.
    JellyPond pond;
    for (const Spawn& s : spawns) {
        EXPECT_EQ(scriptedDraws("AddToPlay", { s.r }, [&] { pond.jelly->AddToPlay(); }), "");
        EXPECT_EQ(pond.jelly->maxSpeedX(), s.maxSpeedX) << s.r;
        EXPECT_EQ(pond.jelly->isFacingRight(), s.facingRight) << s.r;
        // Taken out so that the next AddToPlay is a new spawn of the same fish, with its speed
        // kept.
        pond.jelly->TakeOutOfPlay();
    }
}

TEST(BasicJellyFish, BurstsDriftsAndWindsUpForTheNextBurstThenLeavesOffTheTop)
{
    JellyPond pond;
    // Deep enough that a second's rise at full acceleration stays on the
    // stage.
    pond.stage.setStageSize(640, 4000);
    pond.place(*pond.jelly, 300.0f, 3000.0f);
    pond.jelly->leave();
    EXPECT_EQ(pond.jelly->state(), AIFishState::Enter) << "a jelly does not leave";
    struct Step {
        const char* what;
        float dt;
        // An empty list means that the frame must draw nothing: lengths are drawn only when a
        // burst or a drift begins.
        std::vector<int> draws;
        // Up is negative: a burst aims for 80 px a second upwards, a drift and the wind-up for
        // none.
        float desiredY;
        // Time left of the burst or drift, running below zero during the wind-up. Entering leaves
        // it at -1, far enough down for a burst on the next frame. After the drift it goes to
        // -0.05, which still waits, and the following 0.1 s frame starts a burst. A new length is
        // stored whole, without that frame's time taken off: 1.0, not 0.95.
        float pulseTimer;
    };
    // Bursts last random(0.6, 1.0) s, drifts random(1.2, 1.5) s.
    const Step steps[] = {
        { "entering", 0.05f, {}, 0.0f, -1.0f },
        { "the first burst at once", 0.05f, { 32767 }, -80.0f, 1.0f },
        { "the burst runs out", 1.0f, {}, -80.0f, 0.0f },
        { "a drift", 0.05f, { 0 }, 0.0f, 1.2f },
        { "drifting", 0.6f, {}, 0.0f, 0.6f },
        { "the drift runs out", 0.6f, {}, 0.0f, 0.0f },
        { "the wind-up", 0.05f, {}, 0.0f, -0.05f },
        { "the next burst", 0.1f, { 0 }, -80.0f, 0.6f },
    };
    // Every step starts from the timer the one before has left, so a row cannot be moved or have
    // its dt changed without working out the later ones again.
    for (const Step& step : steps) {
        UpdateContext frame = frameOf(step.dt);
        EXPECT_EQ(scriptedDraws(step.what, step.draws, [&] { pond.jelly->update(frame); }), "");
        EXPECT_EQ(pond.jelly->state(), AIFishState::Special) << step.what;
        EXPECT_EQ(pond.jelly->desiredVelocity().y, step.desiredY) << step.what;
        EXPECT_NEAR(pond.jelly->pulseTimer(), step.pulseTimer, 1e-5f) << step.what;
    }
    EXPECT_TRUE(pond.jelly->animSelector()->isVisible());

    UpdateContext frame = frameOf(0.05f);
    // The two positions lie on either side of -60, the negated height of the jelly's frames.
    pond.jelly->setPosition(300.0f, -59.0f);
    pond.jelly->update(frame);
    EXPECT_TRUE(pond.jelly->isInPlay()) << "risen less than its 60 px height off the top";
    pond.jelly->setPosition(300.0f, -61.0f);
    pond.jelly->update(frame);
    EXPECT_FALSE(pond.jelly->isInPlay()) << "risen more than its height off the top";
}

TEST(Mine, TouchesByBubblesMinesJellyFishAndSmallDrawnFishAreIgnored)
{
    struct Case {
        const char* what;
        const char* className;
        float drawnScale;
        // At -200 both are above the play area, where a mine takes no notice of a touch that would
        // otherwise set it off.
        float y; // of the mine and the fish
        bool explodes;
        bool eaten;
    };
    const Case cases[] = {
        { "a soldier fish", "SoldierFish", 1.0f, 200.0f, true, true },
        { "a soldier fish drawn at 0.4", "SoldierFish", 0.4f, 200.0f, true, true },
        // Quirk: mines ignore small fish
        { "a soldier fish drawn at 0.39", "SoldierFish", 0.39f, 200.0f, false, false },
        { "a bonus bubble", "BonusBubbleStar", 1.0f, 200.0f, false, false },
        { "another mine", "Mine", 1.0f, 200.0f, false, false },
        { "a jelly fish", "BasicJellyFish", 1.0f, 200.0f, false, false },
        { "a soldier fish, both above the play area", "SoldierFish", 1.0f, -200.0f, false, false },
    };
    for (const Case& c : cases) {
        MinePond pond;
        engine::RefPtr<Mine> mine = bobbing(pond, 300.0f, c.y);
        // Every row makes a SoldierFish object and changes only the name it goes by. The mine
        // therefore has to tell bubbles, mines and jellies by class name, not by C++ type.
        engine::RefPtr<SoldierFish> fish = pond.make<SoldierFish>(c.className);
        pond.place(*fish, 300.0f, c.y);
        // The x scale is negative, as for a mirrored fish. The row at 0.4 still sets the mine off,
        // so the limit cannot be compared with the signed x scale.
        fish->setScale(-c.drawnScale, c.drawnScale);
        mine->computeBounds(); // the frame's bounds pass
        mine->collide(fish.get());
        EXPECT_EQ(mine->isExploding(), c.explodes) << c.what;
        // Out of play stands for eaten here: the mine removes the fish in the same call that sets
        // it off.
        EXPECT_EQ(!fish->isInPlay(), c.eaten) << c.what;
        // The stage is shaken once per explosion, so an ignored touch must leave no shake either.
        EXPECT_EQ(pond.stage.shakes.size(), c.explodes ? 1u : 0u) << c.what;
    }
}

TEST(Mine, AGoldenMinnowIsNotEatenButSetsItOff)
{
    MinePond pond;
    engine::RefPtr<Mine> mine = bobbing(pond, 300.0f, 200.0f);
    engine::RefPtr<GoldenMinnow> minnow = pond.make<GoldenMinnow>("GoldenMinnow");
    pond.place(*minnow, 300.0f, 200.0f);
    // The explosion must not depend on the fish being eaten: the minnow stays in play and the mine
    // goes off all the same.
    mine->collide(minnow.get());
    EXPECT_TRUE(minnow->isInPlay());
    EXPECT_TRUE(mine->isExploding());
}

TEST(Mine, OnlyThePlayersStunInsideThePlayAreaSetsItOff)
{
    struct Case {
        const char* what;
        bool byPlayer;
        float y;
        bool explodes;
    };
    const Case cases[] = {
        { "a computer fish's stun", false, 200.0f, false },
        { "the player's stun", true, 200.0f, true },
        { "the player's stun above the play area", true, -200.0f, false },
    };
    for (const Case& c : cases) {
        MinePond pond;
        engine::RefPtr<Mine> mine = bobbing(pond, 300.0f, c.y);
        mine->computeBounds(); // the frame's bounds pass
        engine::RefPtr<SoldierFish> fish = pond.make<SoldierFish>("SoldierFish");
        // The cast is needed for the conditional to compile: pointers to the player and to a
        // soldier fish have no common type until one of them is a FishBase pointer.
        mine->stun(1.0f, c.byPlayer ? static_cast<FishBase*>(&pond.stage.player()) : fish.get(), true);
        EXPECT_EQ(mine->isExploding(), c.explodes) << c.what;
    }
}

TEST(Mine, AnExplosionShakesSoundsShowsItsStripAndIsNotRestarted)
{
    MinePond pond;
    engine::RefPtr<Mine> mine = bobbing(pond, 300.0f, 200.0f);
    TestPlayerFish& player = pond.stage.player();
    engine::RefPtr<SoldierFish> fish = pond.make<SoldierFish>("SoldierFish");
    mine->stun(1.0f, fish.get(), true);
    EXPECT_FALSE(mine->isExploding()) << "only the player's stun sets it off";
    mine->stun(1.0f, &player, true);
    ASSERT_TRUE(mine->isExploding());
    // While it explodes the mine has no size, collides with nothing and shows none of its own
    // strips; only the explosion strip is drawn.
    EXPECT_EQ(mine->getSize(), 0.0f);
    EXPECT_FALSE(mine->canCollide());
    EXPECT_EQ(mine->animSelector()->selectedIndex(), -1);
    FrameAnim* strip = mine->explosionAnim();
    // Quirk: the explosion stands off the mine
    EXPECT_EQ(strip->getX(), -60.0f) << "minus twice the 30 px bounds";
    EXPECT_EQ(strip->getY(), -60.0f);
    EXPECT_EQ(strip->getScale().x, 1.5f);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_TRUE(strip->isPlaying());
    // Two frames of 0.1 s at 15 frames a second: 0.2 x 15 = 3, so the strip is at frame 3 and
    // still has to finish.
    run(*mine, 0.1f, 2);
    const int frame = strip->currentFrame();
    EXPECT_EQ(frame, 3) << "15 frames a second";

    // Mended: a mine explodes once
    mine->stun(1.0f, &player, true);
    // Both ways in are tried again, the player's stun and the direct call. A restart would put the
    // strip back to its beginning and add a second shake and a second sound.
    mine->explode();
    EXPECT_EQ(strip->currentFrame(), frame) << "the strip is not restarted";
    ASSERT_EQ(pond.stage.shakes.size(), 1u);
    EXPECT_EQ(pond.stage.shakes[0].seconds, 0.5f);
    EXPECT_EQ(pond.stage.shakes[0].pixels, 4.0f);
    ASSERT_EQ(pond.game.sounds.size(), 1u);
    EXPECT_EQ(pond.game.sounds[0].name, "mineExplode");
}

TEST(Mine, LeavesPlayOnceItsExplosionHasPlayedEvenWithoutFrames)
{
    struct Case {
        int frames;
        // Counts the updates after which the mine is still in play. Four frames last 4 / 15 = 0.27
        // s, so the strip ends within the third update, and the mine leaves on the fourth, which
        // finds it stopped. An empty strip is already stopped at the first update, so none is
        // counted.
        int framesInPlay; // 0.1 s each
    };
    // 4 frames at 15 a second end after 0.27 s; none end at once.
    // Mended: empty strips are stopped
    const Case cases[] = { { 4, 3 }, { 0, 0 } };
    for (const Case& c : cases) {
        MinePond pond(c.frames);
        engine::RefPtr<Mine> mine = bobbing(pond, 300.0f, 200.0f);
        // Makes sure that the pond's files were the ones read, above all that the empty strip
        // really has no frames.
        EXPECT_EQ(mine->explosionAnim()->frameCount(), c.frames);
        mine->explode();
        int frames = 0;
        // The limit ends the loop if the mine never leaves play; the count then fails the check
        // below.
        while (mine->isInPlay() && frames < 100) {
            run(*mine, 0.1f);
            if (mine->isInPlay())
                ++frames;
        }
        EXPECT_EQ(frames, c.framesInPlay) << c.frames;
        EXPECT_FALSE(mine->isExploding());
        EXPECT_FALSE(mine->explosionAnim()->isVisible());
    }
}

TEST(Mine, ALuredMineOutsideThePlayAreaStaysInPlayUntilTheLureEnds)
{
    MinePond pond;
    engine::RefPtr<Mine> mine = bobbing(pond, 300.0f, 200.0f);
    mine->lure(&pond.stage.player(), Vec2());
    ASSERT_EQ(mine->state(), AIFishState::Lured);
    mine->setPosition(-500.0f, 200.0f);
    // Moving the mine does not do this pass, and without it the mine could still be judged by
    // where it was before.
    mine->computeBounds(); // the frame's bounds pass
    run(*mine, 0.1f);
    // Quirk: a mine leaves play by itself
    EXPECT_TRUE(mine->isInPlay());
    mine->releaseLure();
    // The 1.3 s give the mine time to come out of the lure; only then does its own check for the
    // play area take it out.
    run(*mine, 0.1f, 13);
    EXPECT_FALSE(mine->isInPlay()) << "out of the lure, outside the play area";
}

TEST(Mine, MinesToldToLeaveGoOffOneAfterAnotherCountedByTheirStage)
{
    MinePond pond;
    std::vector<engine::RefPtr<Mine>> mines;
    for (int i = 0; i < 3; ++i) {
        mines.push_back(bobbing(pond, 100.0f + 150.0f * static_cast<float>(i), 200.0f));
        // Each mine is told to leave as soon as it is placed, so the stage counts them in this
        // order and each delay is 0.35 s longer than the last: 0, 0.35, 0.7.
        mines.back()->leave();
    }
    EXPECT_FLOAT_EQ(mines[0]->exitDelay(), 0.0f);
    EXPECT_FLOAT_EQ(mines[1]->exitDelay(), 0.35f);
    EXPECT_FLOAT_EQ(mines[2]->exitDelay(), 0.7f);
    // A mine told to leave stops colliding at once, before its explosion has begun.
    EXPECT_FALSE(mines[0]->canCollide());
    // -1 marks a mine that has not gone off. Only the first frame seen exploding is stored, as the
    // explosion lasts for several.
    std::vector<int> wentOff(3, -1);
    for (int frame = 0; frame < 12; ++frame) {
        for (std::size_t i = 0; i < 3; ++i) {
            run(*mines[i], 0.1f);
            if (wentOff[i] < 0 && mines[i]->isExploding())
                wentOff[i] = frame;
        }
    }
    // The delay is tested before the frame's time is taken off it. A delay of 0 goes off in frame
    // 0; 0.35 is used up in frame 3 and found so in frame 4; 0.7 is used up in frame 6 and goes
    // off in frame 7.
    EXPECT_EQ(wentOff, (std::vector<int> { 0, 4, 7 })) << "frames of 0.1 s";

    // A new stage counts its own: its first mine told to leave goes off at
    // once.
    MinePond next;
    engine::RefPtr<Mine> first = bobbing(next, 300.0f, 300.0f);
    first->leave();
    EXPECT_EQ(first->exitDelay(), 0.0f);
}

TEST(Mine, SinksToItsDepthThenBobsAroundItsPositionsMirroredRectangle)
{
    MinePond pond;
    engine::RefPtr<Mine> mine = pond.mine();
    // The depth: random(180, 480 - 180), here its top.
    EXPECT_EQ(scriptedDraws("AddToPlay", { 32767 }, [&] { pond.place(*mine, 300.0f, -20.0f); }), "");
    // The largest draw gives the lower end of the stage's range, 480 - 180 = 300. Sinking from -20
    // at 40 px a second would take 8 s, so the mine is put at that depth by hand below.
    EXPECT_EQ(mine->fallDepth(), 300.0f);
    EXPECT_TRUE(mine->fallEffect() != nullptr);
    run(*mine, 0.1f);
    EXPECT_EQ(mine->state(), AIFishState::Enter);
    EXPECT_EQ(mine->desiredVelocity().y, 40.0f);
    mine->setPosition(300.0f, 300.0f);
    // Reaching the depth is noticed in an update, so the state changes here and not when the
    // position is set.
    run(*mine, 0.1f);
    EXPECT_EQ(mine->state(), AIFishState::Special);
    EXPECT_EQ(mine->getFishKind(), FishKind::hazard);
    EXPECT_FALSE(mine->isEdibleBy(&pond.stage.player()));
    EXPECT_FALSE(mine->canBePushed());

    // Quirk: the mine's rectangle is mirrored
    CollisionRect off;
    // Unequal on the left and right so that the mirroring shows. At x 100 the sides change places:
    // left is 100 - 20 = 80 and right 100 + 10 = 110, where an unmirrored rectangle would run from
    // 90 to 120. Top and bottom are symmetric and come to 95 and 105 either way.
    off.setFromRect(Rect(-10.0f, -5.0f, 20.0f, 5.0f));
    mine->setCollisionRect(off);
    mine->setPosition(100.0f, 100.0f);
    const Rect& rect = mine->getCollisionRect().getRect();
    EXPECT_EQ(rect.left, 80.0f);
    EXPECT_EQ(rect.top, 95.0f);
    EXPECT_EQ(rect.right, 110.0f);
    EXPECT_EQ(rect.bottom, 105.0f);
}

TEST(Mine, BobsAtTwentyTimesTheSineOfItsTimeAndRate)
{
    MinePond pond;
    engine::RefPtr<Mine> mine;
    // Its rate random(1.2, 2.7) and its time random(0, 100): 1.2 and 0.
    EXPECT_EQ(scriptedDraws("the mine", { 0, 0 }, [&] { mine = pond.mine(); }), "");
    mine->setStaticSpawn(true);
    pond.place(*mine, 300.0f, 200.0f);
    // This half second already counts towards the bobbing time, so the steps below are computed at
    // 1.0, 1.25 and 2.25 s: 20 x sin(1.2), 20 x sin(1.5) and 20 x sin(2.7).
    run(*mine, 0.5f);
    ASSERT_EQ(mine->state(), AIFishState::Special);
    const struct {
        float dt;
        float expected; // 20 x sin(time x 1.2)
    } steps[] = { { 0.5f, 18.64078f }, { 0.25f, 19.94990f }, { 1.0f, 8.54760f } };
    for (const auto& step : steps) {
        run(*mine, step.dt);
        EXPECT_NEAR(mine->desiredVelocity().y, step.expected, 1e-3f);
    }
}

TEST(Hazards, JellyFishMinesAndPuffersCanBeLured)
{
    MinePond pond;
    pond.engine.rules.push_back({ "jelly", 40, 60 });
    // The mine's pond has no strips for the other two, so theirs are added before the fish are
    // made.
    pond.frames("jelly.", 1, 4);
    pond.frames("puff/puff_cycle.", 1, 4);
    pond.fishStrips();
    // Quirk: hazards can be lured
    std::vector<engine::RefPtr<AIFish>> hazards { pond.make<BasicJellyFish>("BasicJellyFish"), pond.mine(),
        pond.make<PufferFish>("PufferFish") };
    for (const engine::RefPtr<AIFish>& fish : hazards) {
        pond.place(*fish, 300.0f, 200.0f);
        // The player is given as the one who lures, and each of the three must take on the state
        // at once, without an update.
        fish->lure(&pond.stage.player(), Vec2());
        EXPECT_EQ(fish->state(), AIFishState::Lured) << fish->className();
    }
}

TEST(Hazards, TheMinesStripIgnoresTheColourFilterThePuffersPuffTakesIt)
{
    MinePond pond;
    pond.frames("puff/puff_cycle.", 1, 4);
    pond.fishStrips();
    engine::RefPtr<HsvOffsetFilter> filter = new HsvOffsetFilter;
    filter->set(120.0f, 0.0f, 0.0f);
    const std::string path = pond.animPath();
    struct Case {
        const char* className;
        std::string tinted; // the cache name of a tinted first frame
    };
    const Case cases[] = {
        { "Mine", filter->cacheName(path + "mine1") },
        { "PufferFish", filter->cacheName(path + "puff\\puff_cycle.2") },
    };
    for (const Case& c : cases) {
        // The mine is wrapped by hand because Mine and PufferFish pointers have no common type;
        // the other branch then converts to the same RefPtr.
        engine::RefPtr<AIFish> fish
            = std::string(c.className) == "Mine" ? engine::RefPtr<AIFish>(new Mine) : new PufferFish;
        // The filter goes first because the strips are loaded when the path is set, and a frame is
        // tinted as it is loaded.
        fish->setHsvFilter(filter.get());
        fish->setAnimPath(path);
        // Looks the image up by its tinted name, so a hit means that the fish had its strip loaded
        // through the filter.
        const bool tinted = Engine::instance()->findImage(c.tinted) != nullptr;
        EXPECT_EQ(tinted, std::string(c.className) == "PufferFish") << c.className;
    }
}
