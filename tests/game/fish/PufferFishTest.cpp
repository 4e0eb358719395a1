// The puffer fish: when it may start to puff, the phases and the puff strip
// with the collision rectangle growing and shrinking with it, what it
// cannot do while puffed, the bounce and stun of what touches it with the
// player's penalty, and the freeze that deflates it.
#include "FishClassPond.h"
#include "support/ScriptedDraws.h"

#include "engine/ui/AnimImage.h"
#include "engine/ui/Selector.h"
#include "game/fish/FishPairs.h"
#include "game/fish/kinds/PufferFish.h"
#include "game/fish/kinds/SoldierFish.h"
#include "host/CRuntime.h"

#include <gtest/gtest.h>

namespace {

// A puffer of 60 x 40 swim frames and 60 x 80 puff frames (4 of them unless
// the test says), its file rectangle (0, 0, 60, 40) unless the test leaves
// it out.
struct PufferPond : FishClassPond {
    // The frame sizes, the strips and the puff frames are all set up before the puffer is made,
    // since it is built from them. A count of 0 leaves the puff strip empty, and fileRect false
    // leaves the setup without a collision rectangle.
    explicit PufferPond(bool fileRect = true, int puffFrames = 4)
    {
        engine.rules.push_back({ "puff_cycle", 60, 80 });
        engine.rules.push_back({ "fish", 60, 40 });
        fishStrips();
        frames("puff/puff_cycle.", 1, puffFrames);
        FishSetup setup;
        if (fileRect)
            setup.collision = Rect(0.0f, 0.0f, 60.0f, 40.0f);
        // The touch test's penalty of 15 is half of this, so changing it means looking at that
        // test too.
        setup.foodValue = 30.0f;
        puffer = make<PufferFish>("PufferFish", setup);
    }
    // In play at (300, 200), 1.5 s into wandering, then puffed up through
    // PufferPhase::aboutToPuff to the inflating strip.
    void startPuff()
    {
        place(*puffer, 300.0f, 200.0f);
        puffer->startWander();
        step(0.0f); // the state's time counts from here
        // The shortest time in a state after which startSpecial takes effect; with less the puffer
        // would go on wandering.
        step(1.5f);
        puffer->startSpecial();
        // One frame leads from aboutToPuff to inflating and already runs the strip for 0.1 s, so
        // tests that start here find it at frame 2.
        step(0.1f);
    }
    void step(float dt)
    {
        UpdateContext frame = frameOf(dt);
        puffer->update(frame);
    }
    AnimImage* puffStrip() const
    {
        // The cast is unchecked and relies on puffAnimIndex naming the puff strip among the
        // selector's children.
        return static_cast<AnimImage*>(puffer->animSelector()->childAt(puffer->puffAnimIndex()));
    }

    engine::RefPtr<PufferFish> puffer;
};

// The rectangle used for hits, not the drawn bounds; this is the one that follows the puff.
float rectHeight(const FishBase& fish) { return fish.getCollisionRect().getRect().height(); }

} // namespace

TEST(PufferFish, PuffsOnlyAfterOneAndAHalfSecondsInAStateThatAllowsIt)
{
    struct Case {
        const char* what;
        // A plain function pointer, which lambdas without captures convert to; the player is
        // therefore handed in, for the lure to use.
        void (*set)(PufferFish& fish, FishBase& player);
        float inState;
        bool puffs;
    };
    const Case cases[] = {
        { "wandering 1.4 s", [](PufferFish& f, FishBase&) { f.startWander(); }, 1.4f, false },
        { "wandering 1.5 s", [](PufferFish& f, FishBase&) { f.startWander(); }, 1.5f, true },
        { "stunned", [](PufferFish& f, FishBase&) { f.stun(10.0f, nullptr, false); }, 2.0f, false },
        { "frozen", [](PufferFish& f, FishBase&) { f.freeze(); }, 2.0f, false },
        { "leaving", [](PufferFish& f, FishBase&) { f.startExit(); }, 2.0f, false },
        // Quirk: a puffer puffs from any state
        { "entering", [](PufferFish&, FishBase&) {}, 2.0f, true },
        { "chasing", [](PufferFish& f, FishBase&) { f.startChase(); }, 2.0f, true },
        { "lured", [](PufferFish& f, FishBase& p) { f.lure(&p, Vec2()); }, 2.0f, true },
    };
    for (const Case& c : cases) {
        PufferPond pond;
        pond.place(*pond.puffer, 300.0f, 200.0f);
        c.set(*pond.puffer, pond.stage.player());
        // Read after the row's setup, so that the loop below can tell whether that state lasted.
        const AIFishState before = pond.puffer->state();
        pond.step(0.0f); // counts the state's time from here
        // The limit lies half a step early, so rounding in t cannot add a step: for 1.4 it runs
        // while t is below 1.35, which is 14 steps, and for 1.5 it is 15.
        for (float t = 0.0f; t < c.inState - 0.05f; t += 0.1f)
            pond.step(0.1f);
        if (pond.puffer->state() != before)
            continue; // the test's own state has ended
        pond.puffer->startSpecial();
        // A refused startSpecial leaves the state as it was and the phase deflated; an accepted
        // one has only reached aboutToPuff, as no frame has run since.
        EXPECT_EQ(pond.puffer->state() == AIFishState::Special, c.puffs) << c.what;
        EXPECT_EQ(pond.puffer->puffPhase(), c.puffs ? PufferPhase::aboutToPuff : PufferPhase::deflated)
            << c.what;
        if (before == AIFishState::Lured) {
            EXPECT_EQ(pond.puffer->dragRate(), 280.0f) << "the lure's drag stays";
            pond.puffer->TakeOutOfPlay();
            // Leaving play is what brings the drag back from the lure's 280 to the puffer's own
            // 80.
            EXPECT_EQ(pond.puffer->dragRate(), 80.0f) << "until it leaves play";
        }
    }
}

TEST(PufferFish, EveryStripIsCentred)
{
    PufferPond pond;
    for (int i = 0; i < pond.puffer->animSelector()->count(); ++i) {
        SceneObject* strip = pond.puffer->animSelector()->childAt(static_cast<std::size_t>(i));
        // Bounds are worked out on request, so they are computed before being read.
        strip->computeBounds();
        // Half of the 60 wide frames, which swim and puff strips share; the origin is thus the
        // middle of each strip.
        EXPECT_EQ(strip->getBounds().left, -30.0f) << i;
    }
}

TEST(PufferFish, ABiggerPlayerWithinSightInAnyDirectionMakesItPuff)
{
    struct Case {
        const char* what;
        float playerSize;
        // The puffer stands at 330 facing left, so its head is 30 further left. A player at 379 is
        // 79 away and seen; at 380 it is 80 away, exactly the sight, and is not.
        float playerX; // its head is at 300 (the frames are centred)
        bool puffs;
    };
    const Case cases[] = {
        { "bigger, behind it, near", 0.6f, 379.0f, true },
        { "bigger, at its sight", 0.6f, 380.0f, false },
        { "of its size", 0.5f, 320.0f, false },
    };
    for (const Case& c : cases) {
        PufferPond pond;
        pond.puffer->setSpeeds(0.0f, 0.0f, 0.0f, 0.0f, 500.0f, 80.0f); // it stays where it is
        pond.place(*pond.puffer, 330.0f, 200.0f);
        pond.puffer->startWander();
        // Comes after startWander, so that a course picked there is cleared and the distances in
        // the table hold throughout.
        pond.puffer->setDesiredVelocity(Vec2());
        TestPlayerFish& player = pond.stage.player();
        player.setSize(c.playerSize);
        // Level with the head, which leaves only the difference in x to count as distance.
        player.setPosition(c.playerX, pond.puffer->getHeadPoint().y);
        scriptedDraws("two seconds", {}, [&] {
            // Two seconds pass the 1.5 s needed before a puff, and a puff begun then is still
            // going at the end because it holds for 1.8 s.
            for (int i = 0; i < 20; ++i)
                pond.step(0.1f);
        });
        EXPECT_EQ(pond.puffer->state() == AIFishState::Special, c.puffs) << c.what;
    }
}

TEST(PufferFish, ThePuffStripPlaysOutAndBackWhileTheRectangleGrowsAndShrinks)
{
    PufferPond pond;
    pond.startPuff();
    ASSERT_EQ(pond.puffer->puffPhase(), PufferPhase::inflating);
    AnimImage* puff = pond.puffStrip();
    EXPECT_EQ(pond.puffer->animSelector()->selectedIndex(), pond.puffer->puffAnimIndex());
    // (80 - 40) x 0.5 x scale 1 below the swim strip's middle.
    EXPECT_EQ(puff->getX(), 0.0f);
    EXPECT_EQ(puff->getY(), 20.0f);
    EXPECT_FALSE(puff->isLooping());
    EXPECT_EQ(puff->frameRate(), 22.0f);
    EXPECT_EQ(puff->currentFrame(), 2) << "0.1 s at 22 frames a second";
    EXPECT_EQ(rectHeight(*pond.puffer), 40.0f) << "the rectangle follows from the next frame";

    // The rectangle is set from the frame the strip showed before this step, so it trails the
    // picture by one update.
    pond.step(0.1f); // frame 2 of 4: 40 x (2 / 4 x 0.75 + 1)
    EXPECT_EQ(rectHeight(*pond.puffer), 55.0f);
    EXPECT_EQ(pond.puffer->puffPhase(), PufferPhase::inflating);
    pond.step(0.1f); // the last frame
    // The last frame is 3 of 4, so 40 x (3 / 4 x 0.75 + 1) = 62.5. The full factor of 1.75 is
    // never reached, as the frame index stays below the count.
    EXPECT_EQ(rectHeight(*pond.puffer), 62.5f);
    EXPECT_EQ(pond.puffer->puffPhase(), PufferPhase::puffed);

    // These steps are exact in binary and add up to exactly 1.75, so rounding cannot carry the
    // puffer over the 1.8 s early.
    for (float dt : { 0.5f, 0.5f, 0.5f, 0.25f })
        pond.step(dt);
    EXPECT_EQ(pond.puffer->puffPhase(), PufferPhase::puffed) << "1.75 s of the 1.8 s puffed";
    pond.step(0.1f);
    EXPECT_EQ(pond.puffer->puffPhase(), PufferPhase::deflating);
    EXPECT_EQ(puff->frameRate(), -15.0f);
    // At 15 frames a second this is 7.5 frames back, more than the strip has, so it stops at frame
    // 0.
    pond.step(0.5f);
    EXPECT_EQ(puff->currentFrame(), 0) << "played again from its end, backward";
    pond.step(0.1f);
    // The phase changes in the update after the strip has reached frame 0, not in the same one.
    EXPECT_EQ(pond.puffer->puffPhase(), PufferPhase::deflated);
    EXPECT_EQ(rectHeight(*pond.puffer), 40.0f);
    // Deflated lasts until the next update, which ends the special state and makes the wander's
    // draws.
    scriptedDraws("the wander", {}, [&] { pond.step(0.1f); });
    EXPECT_EQ(pond.puffer->state(), AIFishState::Wander);
    EXPECT_NE(pond.puffer->animSelector()->selectedIndex(), pond.puffer->puffAnimIndex());
}

TEST(PufferFish, WithoutPuffFramesItStillPuffsHoldsAndDeflates)
{
    // Mended: empty strips are stopped
    PufferPond pond(true, 0);
    pond.startPuff();
    ASSERT_EQ(pond.puffer->puffPhase(), PufferPhase::inflating);
    pond.step(0.1f);
    EXPECT_EQ(pond.puffer->puffPhase(), PufferPhase::puffed) << "an empty strip is at its last frame";
    EXPECT_EQ(rectHeight(*pond.puffer), 40.0f) << "and grows nothing";
    // Three steps make 1.5 s, still short of 1.8 s; the fourth makes 2 s and starts the deflating.
    for (int i = 0; i < 4; ++i)
        pond.step(0.5f);
    EXPECT_EQ(pond.puffer->puffPhase(), PufferPhase::deflating) << "1.8 s puffed";
    pond.step(0.1f);
    // With no frames to play back, one update is enough to finish.
    EXPECT_EQ(pond.puffer->puffPhase(), PufferPhase::deflated);
    EXPECT_EQ(rectHeight(*pond.puffer), 40.0f);
}

TEST(PufferFish, WithoutAFileRectangleItIsStillHitAfterAPuff)
{
    // Mended: a puffer without a file rectangle
    PufferPond pond(false);
    pond.startPuff();
    // The puff ends by itself well before 40 steps; the count keeps a puffer that never deflates
    // from hanging the test.
    for (int i = 0; i < 40 && pond.puffer->state() == AIFishState::Special; ++i)
        pond.step(0.1f);
    ASSERT_EQ(pond.puffer->state(), AIFishState::Wander);
    const Rect& rect = pond.puffer->getCollisionRect().getRect();
    // With no file rectangle to return to, the size after the puff is that of a swim frame, 60 x
    // 40.
    EXPECT_EQ(rect.width(), 60.0f);
    EXPECT_EQ(rect.height(), 40.0f);
}

TEST(PufferFish, PuffedItNeitherEatsNorIsEatenOnceInflating)
{
    PufferPond pond;
    engine::RefPtr<SoldierFish> big = pond.make<SoldierFish>("SoldierFish");
    big->setSize(0.9f);
    pond.place(*pond.puffer, 300.0f, 200.0f);
    pond.puffer->startWander();
    pond.step(0.0f);
    pond.step(1.5f);
    // The steps of startPuff are written out here to stop between startSpecial and the next frame,
    // the only moment the puffer is in aboutToPuff.
    pond.puffer->startSpecial();
    EXPECT_EQ(pond.puffer->puffPhase(), PufferPhase::aboutToPuff);
    EXPECT_FALSE(pond.puffer->canEat(big.get()));
    EXPECT_TRUE(pond.puffer->isEdibleBy(big.get())) << "about to puff";
    pond.step(0.1f);
    EXPECT_EQ(pond.puffer->puffPhase(), PufferPhase::inflating);
    // The protection begins with the inflating, before the strip is fully out.
    EXPECT_FALSE(pond.puffer->isEdibleBy(big.get()));
}

TEST(PufferFish, ItBitesOnlyOutsideItsPuff)
{
    host::srand(1); // its wandering draws, whatever ran before
    PufferPond pond;
    engine::RefPtr<SoldierFish> prey = pond.make<SoldierFish>("SoldierFish");
    prey->setSize(0.1f);
    pond.place(*pond.puffer, 300.0f, 200.0f);
    pond.step(0.0f);
    pond.step(1.5f);
    ASSERT_EQ(pond.puffer->animState(), FishAnimState::swim) << "not in a turn, when no fish bites";
    // Asked before and after startSpecial about the same prey, so the puff is the only thing that
    // can change the answer.
    EXPECT_TRUE(pond.puffer->canEat(prey.get()));
    pond.puffer->startSpecial();
    ASSERT_EQ(pond.puffer->state(), AIFishState::Special);
    EXPECT_FALSE(pond.puffer->canEat(prey.get()));
}

TEST(PufferFish, ATouchWhilePuffedBouncesAndStunsAndCostsThePlayerAtMostEveryHalfSecond)
{
    PufferPond pond;
    pond.startPuff();
    TestPlayerFish& player = pond.stage.player();
    // The same x as the puffer, so the push has no sideways part and the x velocity must come out
    // as zero.
    player.setPosition(pond.puffer->getX(), pond.puffer->getY() + 60.0f); // straight below it
    // The puffer is still inflating at this point, so a touch already bounces before it is fully
    // puffed.
    pond.puffer->collide(&player);
    EXPECT_EQ(player.getVelocity().x, 0.0f);
    EXPECT_EQ(player.getVelocity().y, 280.0f) << "2.8 x its top speed, away from it";
    EXPECT_EQ(pond.puffer->getVelocity().y, -100.0f) << "it recoils at its top speed";
    EXPECT_EQ(pond.game.sounds.back().name, "pufferBounce");
    // With the touch before the loop this makes contacts at 0, 0.2, 0.4 and 0.6 s. Each one stuns,
    // giving four entries, but only the first and the last are at least half a second apart,
    // giving two penalties.
    for (int i = 0; i < 3; ++i) {
        pond.step(0.2f);
        pond.puffer->collide(&player);
    }
    EXPECT_EQ(pond.stage.scoreSplats, (std::vector<float> { -15.0f, -15.0f })) << "at 0 and 0.6 s of contact";
    EXPECT_EQ(player.stuns, (std::vector<float> { 0.4f, 0.4f, 0.4f, 0.4f }));

    player.state = PlayerFishState::Fury;
    // Emptied so that an entry below could only come from the touch in a fury.
    player.stuns.clear();
    pond.puffer->collide(&player);
    EXPECT_TRUE(player.stuns.empty()) << "a fury is not bounced";
    EXPECT_NE(pond.puffer->getVelocity().y, 0.0f) << "the puffer still recoils";
}

TEST(PufferFish, TwoStunFramesLeaveTheVictimItsOwnDrag)
{
    PufferPond pond;
    pond.startPuff();
    engine::RefPtr<SoldierFish> fish = pond.make<SoldierFish>("SoldierFish");
    pond.place(*fish, pond.puffer->getX() + 80.0f, pond.puffer->getY());
    // Taken before the first touch, while the drag is still the fish's own.
    const float drag = fish->dragRate();
    pond.puffer->collide(fish.get());
    // The second touch finds the fish already stunned. If it took the drag of that moment for the
    // fish's own, the last check would find the stun's drag left behind.
    pond.puffer->collide(fish.get());
    EXPECT_EQ(fish->state(), AIFishState::Stunned);
    // Still a single push after two touches: the velocity is set, not added to.
    EXPECT_EQ(fish->getVelocity().x, 180.0f) << "pushed 1.8 x its top speed away";
    // Half a second in all, long enough for the stun to run out.
    for (int i = 0; i < 5; ++i) {
        UpdateContext frame = frameOf(0.1f);
        fish->update(frame);
    }
    EXPECT_NE(fish->state(), AIFishState::Stunned);
    EXPECT_EQ(fish->dragRate(), drag);
}

TEST(PufferFish, AFreezeDeflatesItFirst)
{
    PufferPond pond;
    pond.startPuff();
    pond.puffer->freeze();
    EXPECT_EQ(pond.puffer->state(), AIFishState::Frozen);
    // The puffer was still inflating, so the freeze sends it straight to deflating without the 1.8
    // s hold.
    EXPECT_EQ(pond.puffer->puffPhase(), PufferPhase::deflating);
    // The strip runs backward even though the fish is frozen, at the same rate as in an ordinary
    // deflation.
    EXPECT_EQ(pond.puffStrip()->frameRate(), -15.0f);
}
