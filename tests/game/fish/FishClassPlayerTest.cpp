// The prey, predators and hazards against the real player fish on the fake stage:
// the poison it takes or, in a fury, does not; the jelly fish's stun that
// leaves a shield's guard alone; the puffer's bounce and penalty; the mine
// that kills it; and the barracuda's tail bite.
#include "FishClassPond.h"
#include "PlayerPond.h"

#include "game/fish/FishPairs.h"
#include "game/fish/kinds/Barracuda.h"
#include "game/fish/kinds/BasicJellyFish.h"
#include "game/fish/kinds/Mine.h"
#include "game/fish/kinds/PoisonMinnow.h"
#include "game/fish/kinds/PufferFish.h"

#include <gtest/gtest.h>

namespace {

// The player swimming at (300, 200) and fish whose blank frames lie in
// a folder of the test's (8 x 4 each, as the pond's engine reads them).
struct FishClassesWithPlayer : PlayerPond {
    // The frame files are written first, so that they exist before a test makes its fish. The
    // player is then brought to a known start: swimming at (300, 200), at rest, and open to a
    // stun.
    FishClassesWithPlayer()
    {
        for (const char* stem : { "swim/swim_cycle.", "turn/turn_cycle.", "eat/eat_cycle.",
                 "puff/puff_cycle.", "jelly.", "mine" })
            for (int i = 0; i < 4; ++i)
                dir.write(std::string("fish/") + stem + std::to_string(i) + ".jpg", "");
        // Out of its invincibility after a spawn, so that it can be stunned.
        swimAt(300.0f, 200.0f);
        player->setInvincible(0.0f);
        frames(1);
        swimAt(300.0f, 200.0f);
        player->setInvincible(0.0f);
        // The invincibility alone is stepped past its end. A whole frame would also move the
        // player, and the tests compare exact places and times.
        UpdateContext frame = frameOf(0.01f);
        player->updateInvincible(frame);
        player->setPosition(300.0f, 200.0f);
        player->setVelocity(Vec2());
    }
    // Makes a fish that is in play, on the player's own spot and in the foreground layer; tests
    // that need a distance move it afterwards. The caller's pointer keeps the fish alive once it
    // leaves the stage, and is declared after the pond so that it is released first.
    template <class Fish> engine::RefPtr<Fish> make(const std::string& className, const FishSetup& setup = {})
    {
        engine::RefPtr<Fish> fish = configuredFish<Fish>(className, dir.path() + "/fish/", setup);
        fish->AddToPlay();
        fish->setPosition(player->getX(), player->getY());
        stage.addFish(fish.get(), FishLayer::fg);
        return fish;
    }

    TempDir dir;
};

} // namespace

TEST(FishClassesWithPlayer, APoisonMinnowPoisonsThePlayerUnlessItIsInAFury)
{
    struct Case {
        PlayerFishState state;
        bool result;
        float poisonTime;
    };
    const Case cases[] = { { PlayerFishState::Swim, true, 5.5f }, { PlayerFishState::Fury, false, 0.0f } };
    // Each case gets a pond of its own, so no poison is carried from one to the next.
    for (const Case& c : cases) {
        FishClassesWithPlayer pond;
        engine::RefPtr<PoisonMinnow> minnow = pond.make<PoisonMinnow>("PoisonMinnow");
        pond.player->setState(c.state);
        minnow->startEaten(pond.player.get(), 0.2f);
        // The result tells whether the poison took, not whether the minnow is gone: in a fury it
        // is false, yet the minnow leaves play all the same.
        EXPECT_EQ(minnow->eaten(pond.player.get()), c.result) << static_cast<int>(c.state);
        EXPECT_FALSE(minnow->isInPlay());
        EXPECT_EQ(pond.player->poisonTime(), c.poisonTime) << static_cast<int>(c.state);
    }
}

TEST(FishClassesWithPlayer, AJellyFishsMouthOnThePlayerStunsItAndSpendsNoShieldGuard)
{
    FishClassesWithPlayer pond;
    pond.player->setShieldCharges(1);
    engine::RefPtr<BasicJellyFish> jelly = pond.make<BasicJellyFish>("BasicJellyFish");
    // Mouth and body both reach 200 px around the jelly, so a bite would be possible if it offered
    // one. That makes the unspent guard and the swimming player meaningful.
    jelly->setHotSpot(-200.0f, -200.0f, 200.0f, 200.0f);
    CollisionRect wide;
    wide.setFromRect(Rect(-200.0f, -200.0f, 200.0f, 200.0f));
    jelly->setCollisionRect(wide);
    jelly->setPosition(300.0f, 200.0f);
    // The pairs are resolved directly, without a frame, so the stun is read at its full 1 second
    // before any of it runs down.
    resolveFishPairs(pond.stage, nullptr);
    EXPECT_EQ(pond.player->stunTime(), 1.0f);
    EXPECT_LE(pond.player->shieldGuardTime(), 0.0f) << "the jelly never offered to bite";
    EXPECT_EQ(pond.player->getState(), PlayerFishState::Swim);
}

TEST(FishClassesWithPlayer, APuffedPufferBouncesAndStunsThePlayerAndCostsItHalfItsFoodValue)
{
    FishClassesWithPlayer pond;
    FishSetup setup;
    setup.foodValue = 30.0f;
    engine::RefPtr<PufferFish> puffer = pond.make<PufferFish>("PufferFish", setup);
    puffer->setPosition(300.0f, 140.0f); // straight above the player
    puffer->startWander();
    UpdateContext still = frameOf(0.0f);
    puffer->update(still);
    UpdateContext wait = frameOf(1.5f);
    puffer->update(wait);
    puffer->startSpecial();
    UpdateContext frame = frameOf(0.1f);
    puffer->update(frame);
    // The bounce does not wait for the fully puffed phase; inflating is enough.
    ASSERT_EQ(puffer->puffPhase(), PufferPhase::inflating);
    // The updates may have moved the puffer, so it is put back exactly above the player. The push
    // runs from puffer to player, which makes it straight down: 0 on x and 280 on y.
    puffer->setPosition(300.0f, 140.0f);
    puffer->collide(pond.player.get());
    EXPECT_EQ(pond.player->stunTime(), 0.4f);
    EXPECT_EQ(pond.player->getVelocity().x, 0.0f);
    EXPECT_EQ(pond.player->getVelocity().y, 280.0f);
    // Half of the food value of 30, shown as a loss.
    EXPECT_EQ(pond.stage.scoreSplats, std::vector<float> { -15.0f });
}

TEST(FishClassesWithPlayer, AMineTouchingThePlayerKillsItAndExplodes)
{
    FishClassesWithPlayer pond;
    FishSetup setup;
    setup.collision = Rect(-14.0f, -14.0f, 14.0f, 14.0f);
    engine::RefPtr<Mine> mine = pond.make<Mine>("Mine", setup);
    // Both stand on the same point, and the mine's rectangle reaches 14 px to each side of it. The
    // collision is called directly, so the outcome does not hang on the pairing.
    mine->collide(pond.player.get());
    EXPECT_TRUE(mine->isExploding());
    EXPECT_NE(pond.player->getState(), PlayerFishState::Swim) << "the player dies";
}

TEST(FishClassesWithPlayer, ASmallerPlayersTailBiteMakesTheBarracudaChaseWorthMore)
{
    FishClassesWithPlayer pond;
    FishSetup setup;
    setup.size = 0.8f;
    setup.foodValue = 300.0f;
    engine::RefPtr<Barracuda> barracuda = pond.make<Barracuda>("Barracuda", setup);
    barracuda->onSpawned();
    UpdateContext frame = frameOf(0.1f);
    barracuda->update(frame);
    // After spawning and one update the barracuda is worth 100 of its 300. The value to compare
    // with is fixed here, before the bite.
    ASSERT_EQ(barracuda->getFoodValue(), 100.0f);
    // True does not mean that the fish is gone: a tail bite counts as eaten, but it leaves the
    // barracuda in play, chasing and worth 100 more.
    EXPECT_TRUE(barracuda->eaten(pond.player.get()));
    EXPECT_TRUE(barracuda->isInPlay());
    EXPECT_EQ(barracuda->state(), AIFishState::Chase);
    EXPECT_EQ(barracuda->getFoodValue(), 200.0f);
    EXPECT_EQ(pond.stage.bonusSplats, std::vector<std::string> { "Tail Bite!" });
}

TEST(FishClassesWithPlayer, ThePlayersBiteOnABarracudasTailIsATailBiteAndItStaysInPlay)
{
    FishClassesWithPlayer pond;
    pond.player->setHotSpot(-4.0f, -4.0f, 4.0f, 4.0f);
    pond.player->setPosition(300.0f, 200.0f);
    const Rect mouth = pond.player->getMouthRect();
    FishSetup setup;
    setup.size = 0.8f;
    setup.foodValue = 300.0f;
    engine::RefPtr<Barracuda> barracuda = pond.make<Barracuda>("Barracuda", setup);
    CollisionRect tail;
    tail.setFromRect(Rect(2.0f, -12.0f, 22.0f, 12.0f));
    barracuda->setTailSpot(tail);
    // Facing left, 8 px long: its tail rectangle lies 2 to 22 px right of
    // its tail, the player's mouth 12 px into it and clear of its body.
    const float midX = (mouth.left + mouth.right) * 0.5f, midY = (mouth.top + mouth.bottom) * 0.5f;
    // With the mouth's middle at 0, the body covers -20 to -12 and the tail rectangle -10 to 10.
    // The mouth, -4 to 4, is therefore wholly inside the tail and 8 px clear of the body. The 2 px
    // upward put the 4 px high fish level with it.
    barracuda->setPosition(midX - 20.0f, midY - 2.0f);
    barracuda->startCross();
    // The desired velocity is cleared after startCross, and the speeds with it, so that the
    // barracuda holds its place until the bite.
    barracuda->setDesiredVelocity(Vec2());
    barracuda->setSpeeds(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    // Both conditions are needed: without the first no bite could happen, and without the second
    // it could land on the body instead of the tail.
    ASSERT_TRUE(mouth.intersects(barracuda->getTailRect().getRect()));
    ASSERT_FALSE(mouth.intersects(barracuda->getCollisionRect().getRect()));
    pond.frames(30);
    EXPECT_TRUE(barracuda->isInPlay());
    // One bite adds 100 to the 300. The mouth has 30 frames in which to bite, and a second bite of
    // the same worth would show as 500.
    EXPECT_EQ(barracuda->getFoodValue(), 400.0f);
    EXPECT_EQ(barracuda->state(), AIFishState::Chase);
    EXPECT_EQ(pond.stage.bonusSplats, std::vector<std::string> { "Tail Bite!" }) << "one bite: the cooldown";
}
