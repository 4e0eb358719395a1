// The bonus bubbles on the fake stage, on the sample data's strips: who may
// eat them, how they rise or sink and leave, the growth of a thrown one, the
// star's worth and strip, the free life in the timed game, and the stars
// that ride along with the shield and star bubbles.
#include "support/FakeGameServices.h"
#include "support/FakeStage.h"
#include "support/ScriptedDraws.h"
#include "support/StubEngine.h"

#include "engine/core/UpdateContext.h"
#include "engine/ui/ParticleSystem.h"
#include "game/fish/AttachedFx.h"
#include "game/fish/FishClassRegistry.h"
#include "game/fish/kinds/BonusBubble2X.h"
#include "platform/MemorySurface.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Puts bonus bubbles made from the sample fish files on a fake stage and checks their rules,
// either by calling a bubble directly or by running stage frames. Each test, and each case inside
// the loops, builds its own Bubbles, so no stage, mode or load list carries over. A spawned bubble
// is in play at once, but the first update after that is its entry frame, which sets its desired
// velocity and starts its stars. Checks of movement or growth therefore run that frame first. The
// game mode has to be set before spawn, because it decides what is loaded and whether a free life
// stays.
struct Bubbles {
    // A bubble of the class from its sample fish file, its pool of 1 made,
    // in play at (x, y) as a spawn that is not static.
    BonusBubble2X& spawn(const std::string& className, float x, float y)
    {
        auto type = std::make_unique<FishType>();
        type->load("config\\fish\\" + className + ".xml", 1);
        type->createPool();
        // The local pointer is empty after the move, so the rest works through the reference the
        // stage gives back.
        FishType& added = stage.addFishType(std::move(type));
        added.setMode(FishTypeMode::manual);
        FishBase* fish = added.spawnAt(stage, false, x, y, 0.0f, 0.0f);
        EXPECT_NE(fish, nullptr) << className;
        // The cast to a reference throws std::bad_cast for a fish of another class, so a file
        // passed here, FallingBonus included, must make a BonusBubble2X or a class derived from
        // it.
        return dynamic_cast<BonusBubble2X&>(*fish);
    }

    // Members are built in the order they are declared: the engine stands before the loads begin,
    // and the stage exists before the game services take its address.
    StubEngine engine { MemorySurface::fromFile };
    FakeStage stage;
    FakeGameServices game { &stage };
};

const char* const bubbleClasses[] = { "BonusBubble2X", "BonusBubbleSpeed", "BonusBubbleStar",
    "BonusBubbleFreeLife", "BonusBubbleQuillopFury", "BonusBubbleStun", "BonusBubbleShield" };

} // namespace

TEST(BonusBubble, OnlyTheStagesPlayerMayEatOneAndOnlyOnce)
{
    for (const char* className : bubbleClasses) {
        Bubbles b;
        BonusBubble2X& bubble = b.spawn(className, 300.0f, 300.0f);
        BonusBubble2X& other = b.spawn(className, 100.0f, 300.0f);
        // Size 5 makes this bubble plainly the bigger fish, so the refusal below comes from its
        // not being the player and not from its size.
        other.setSize(5.0f);
        EXPECT_TRUE(bubble.isEdibleBy(&b.stage.player())) << className;
        EXPECT_FALSE(bubble.isEdibleBy(&other)) << className << ": a bigger computer fish";
        EXPECT_FALSE(bubble.canEat(&other)) << className;
        // Even against a size of 100 the bubble does not count as smaller, so the usual comparison
        // of sizes cannot make it food.
        EXPECT_FALSE(bubble.isSmallerThan(100.0f)) << className;
        EXPECT_TRUE(bubble.isBonus() && bubble.isScoreOnly() && !bubble.countsAsBite()) << className;
        EXPECT_EQ(bubble.getFishKind(), FishKind::bonus) << className;
        bubble.startEaten(&b.stage.player(), 0.2f);
        EXPECT_FALSE(bubble.isEdibleBy(&b.stage.player())) << className << ": already being eaten";
        // The other bubble is asked here because the first already refuses for being eaten. The
        // same player object is passed as before, so only its removal from the stage can turn the
        // answer to false.
        b.stage.removePlayer();
        EXPECT_FALSE(other.isEdibleBy(&b.stage.player())) << className << ": the stage has no player";
    }
}

TEST(BonusBubble, ItIgnoresStunsAndBeingToldToLeave)
{
    Bubbles b;
    BonusBubble2X& bubble = b.spawn("BonusBubbleStun", 300.0f, 300.0f);
    // The entry frame must come first: it gives the bubble the Special state and the upward speed
    // that the two calls below must leave alone. Upward is negative y.
    b.stage.frame(0.05f);
    bubble.stun(5.0f, &b.stage.player(), true);
    bubble.leave();
    EXPECT_EQ(bubble.state(), AIFishState::Special);
    EXPECT_LT(bubble.desiredVelocity().y, 0.0f);
}

TEST(BonusBubble, ItMovesByItsTopSpeedsSignAndLeavesOffTheTopOrTheBottom)
{
    // A bubble is 40 px high; the stage is 480.
    struct Case {
        const char* what;
        const char* file; // FallingBonus sinks: its top speed is negative
        float y;
        float vy; // its velocity, a bubble jet's push upward for one that sinks
        bool leaves;
    };
    // The limits follow from the height of 40: at y -39 the bottom edge is at 1, still on the
    // stage, and at -41 it is at -1, gone. At the bottom the top edge counts, 479 against 481. The
    // edge tested depends on the actual velocity: a sinking bubble at -100 stays when it is at
    // rest, but one at -41 leaves when it is pushed up at -300.
    const Case cases[] = {
        { "rising, not quite off the top", "BonusBubble2X", -39.0f, 0.0f, false },
        { "rising, off the top", "BonusBubble2X", -41.0f, 0.0f, true },
        { "rising, below the bottom", "BonusBubble2X", 600.0f, 0.0f, false },
        { "sinking, not quite off the bottom", "FallingBonus", 479.0f, 0.0f, false },
        { "sinking, off the bottom", "FallingBonus", 481.0f, 0.0f, true },
        { "sinking, above the top", "FallingBonus", -100.0f, 0.0f, false },
        { "sinking, pushed up, not quite off the top", "FallingBonus", -39.0f, -300.0f, false },
        { "sinking, pushed up off the top", "FallingBonus", -41.0f, -300.0f, true },
    };
    for (const Case& c : cases) {
        Bubbles b;
        BonusBubble2X& bubble = b.spawn(c.file, 300.0f, c.y);
        bubble.setVelocity(Vec2(0.0f, c.vy));
        UpdateContext entry;
        // A step of 0 seconds keeps the bubble at the y of the case through both updates, even at
        // a velocity of -300, so a y one pixel from the limit stays exact.
        entry.dt = 0.0f;
        bubble.update(entry);
        const bool rising = std::string(c.file) == "BonusBubble2X";
        EXPECT_EQ(bubble.desiredVelocity().y < 0.0f, rising) << c.what;
        // The desired speed is the top speed with its sign turned: a positive one gives a negative
        // y and rises, the negative one of FallingBonus gives a positive y and sinks.
        EXPECT_EQ(bubble.desiredVelocity().y, -bubble.maxSpeedY()) << c.what;
        bubble.update(entry);
        EXPECT_EQ(!bubble.isInPlay(), c.leaves) << c.what;
    }
}

TEST(BonusBubble, AStaticSpawnStaysWhereItIs)
{
    Bubbles b;
    BonusBubble2X& bubble = b.spawn("BonusBubble2X", 300.0f, 300.0f);
    // The helper has already spawned the bubble as not static, so the flag is set afterwards and
    // the bubble is put into play again before its entry frame runs.
    bubble.setStaticSpawn(true);
    bubble.AddToPlay();
    b.stage.frame(0.05f);
    EXPECT_EQ(bubble.state(), AIFishState::Special);
    EXPECT_EQ(bubble.desiredVelocity().y, 0.0f);
}

TEST(BonusBubble, APoppedBubbleGrowsFromATenthToItsSizeOverTheTimeGiven)
{
    Bubbles b;
    BonusBubble2X& bubble = b.spawn("FallingBonus", 300.0f, 300.0f);
    bubble.pop(0.6f, 1.0f);
    EXPECT_FLOAT_EQ(bubble.getScale().x, 0.1f);
    EXPECT_TRUE(bubble.isPopping());
    // The file's collision rectangle (4, 4, 36, 36) shrinks with it.
    EXPECT_FLOAT_EQ(bubble.getLocalCollisionRect().getRect().width(), 3.2f);
    b.stage.frame(0.2f); // the entry frame
    EXPECT_FLOAT_EQ(bubble.getScale().x, 0.1f);
    const struct {
        float scale;
        // The scale is the time passed over the time given, not a blend starting from a tenth:
        // after 0.2 of 0.6 s it is 1/3, where a blend would give 0.4. The entry frame before these
        // steps uses up none of that time.
        bool popping;
    } steps[] = { { 1.0f / 3.0f, true }, { 2.0f / 3.0f, true }, { 1.0f, true }, { 1.0f, false } };
    // At 0.6 s three float steps of 0.2 leave a hair of time: the growth
    // is done, and the next frame ends it.
    for (const auto& step : steps) {
        b.stage.frame(0.2f);
        EXPECT_NEAR(bubble.getScale().x, step.scale, 1e-5f);
        EXPECT_NEAR(bubble.getLocalCollisionRect().getRect().width(), 32.0f * step.scale, 1e-4f);
        EXPECT_EQ(bubble.isPopping(), step.popping) << step.scale;
    }
}

TEST(BonusBubble, AStarIsWorthTenToFortyTimesItsFileValue)
{
    // Quirk: star worth 20 to 80
    const struct {
        int draw;
        float worth;
    } cases[] = { { 0, 20.0f }, { 32767, 80.0f } };
    // The factor is drawn while the star is created, which is why only the create call runs under
    // the scripted draw. The file value set afterwards is multiplied by it: 2 x 10 = 20 for draw 0
    // and 2 x 40 = 80 for draw 32767.
    for (const auto& c : cases) {
        FishBase* star = nullptr;
        EXPECT_EQ(
            scriptedDraws("create", { c.draw }, [&] { star = FishClassRegistry::create("BonusBubbleStar"); }),
            "");
        engine::RefPtr<FishBase> held(star);
        star->setFoodValue(2.0f);
        EXPECT_EQ(star->getFoodValue(), c.worth) << c.draw;
    }
}

TEST(BonusBubble, InTheTimedGameTheStarShowsTheTimeBubbleAndNoFreeLifeStays)
{
    for (const GameMode mode : { GameMode::normal, GameMode::timed }) {
        Bubbles b;
        b.game.mode = mode;
        const bool timed = mode == GameMode::timed;
        b.spawn("BonusBubbleStar", 300.0f, 300.0f);
        // The load list is searched before the free life is spawned, so it holds only what the
        // star's spawn and the set-up asked for.
        const bool timeStrip = std::any_of(b.engine.loads.begin(), b.engine.loads.end(),
            [](const std::string& path) { return path == "resources\\bonus\\timeBubble1.jpg"; });
        EXPECT_EQ(timeStrip, timed);
        BonusBubble2X& life = b.spawn("BonusBubbleFreeLife", 300.0f, 300.0f);
        // No frame has run yet: in the timed game the free life is already out of play when
        // spawnAt returns it, though the pointer itself is not null.
        EXPECT_EQ(life.isInPlay(), !timed);
    }
}

TEST(BonusBubble, TheShieldAndStarBubblesStarsRideAlongWhileTheyAreInPlay)
{
    const struct {
        const char* className;
        GameMode mode;
        float offsetX;
    } cases[] = {
        { "BonusBubbleShield", GameMode::normal, 0.0f },
        { "BonusBubbleShield", GameMode::timed, 0.0f },
        { "BonusBubbleStar", GameMode::normal, 0.0f },
        { "BonusBubbleStar", GameMode::timed, 20.0f },
    };
    for (const auto& c : cases) {
        Bubbles b;
        b.game.mode = c.mode;
        BonusBubble2X& bubble = b.spawn(c.className, 300.0f, 300.0f);
        AttachedFx* stars = bubble.starEffect();
        ASSERT_NE(stars, nullptr) << c.className;
        EXPECT_FALSE(stars->isFollowing()) << c.className << ": not before its entry frame";
        b.stage.frame(0.05f);
        EXPECT_TRUE(stars->isFollowing()) << c.className;
        EXPECT_EQ(stars->getParent(), &b.stage.behindGroup()) << c.className;
        // Placed where the bubble was as its entry frame began.
        EXPECT_FLOAT_EQ(stars->getPosition().x, 300.0f + c.offsetX) << c.className;
        // The stars sit 20 px below the bubble's y, half its height of 40. In the timed game the
        // star's are also moved 20 px to the right.
        EXPECT_FLOAT_EQ(stars->getPosition().y, 320.0f) << c.className;
        bubble.TakeOutOfPlay();
        // Leaving play stops the stars within the call itself, with no further frame.
        EXPECT_FALSE(stars->isFollowing()) << c.className;
    }
    Bubbles b;
    EXPECT_EQ(b.spawn("BonusBubble2X", 300.0f, 300.0f).starEffect(), nullptr);
}
