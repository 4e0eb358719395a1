// The barracuda: its danger sign at the view's edge, the still warning with
// its food value, attacks and their cooldown, tail bites by a smaller
// player, a normal eat by a bigger fish, and the turn away from a stun.
#include "FishClassPond.h"

#include "engine/ui/BlinkImage.h"
#include "game/fish/FishPairs.h"
#include "game/fish/kinds/Barracuda.h"

#include <gtest/gtest.h>

namespace {

// A barracuda of 140 x 84 frames and size 0.6 whose eaten sound is "snap"
// at pitch 0.8, and a dangerSign image of 32 x 32.
struct BarracudaPond : FishClassPond {
    BarracudaPond()
    {
        engine.rules.push_back({ "dangerSign", 32, 32 });
        engine.rules.push_back({ "fish", 140, 84 });
        fishStrips();
        FishSetup setup;
        setup.size = 0.6f;
        // Differs on purpose from the 100 that the warning test expects, so that test can tell the
        // fish's own value from the one in the setup.
        setup.foodValue = 300.0f;
        setup.sound = "snap";
        setup.pitch = 0.8f;
        fish = make<Barracuda>("Barracuda", setup);
    }
    // Spawned as a template spawns it: into play, placed, on the stage, told.
    void spawn(float x, float y)
    {
        // The fish has its position before it is told of the spawn, because the sign's side and
        // height follow from where it stands at that moment.
        place(*fish, x, y);
        fish->onSpawned();
    }

    // This reference keeps the fish alive for the checks made after it has been eaten or taken out
    // of play.
    engine::RefPtr<Barracuda> fish;
};

} // namespace

// Two limits apply to the fish's x: 100 at the spawn and 10 in a frame of Enter. Both are compared
// with the plain x and not with the distance from the view, so a fish at 100 gets the right edge
// although the view only begins at 200. The sign takes the fish's y unchanged, 150 and not shifted
// by the camera's 30.
TEST(Barracuda, TheSignShowsAtTheViewEdgeNearerTheFishByItsX)
{
    struct Case {
        const char* what;
        float x;
        bool entering; // placed again by a frame of Enter
        bool leftEdge;
    };
    // The camera at (200, 30): the view's left edge is x 200, the right
    // edge for the sign 200 + 640 - 32 - 10 = 798.
    const Case cases[] = {
        { "spawned left of 100", 99.0f, false, true },
        { "spawned at 100", 100.0f, false, false },
        { "spawned right", 700.0f, false, false },
        { "entering at 50, right of 10", 50.0f, true, false },
        { "entering left of 10", 9.0f, true, true },
    };
    for (const Case& c : cases) {
        BarracudaPond pond;
        // The stage is wider than the 640 of the view, so the view from 200 to 840 lies inside it.
        pond.stage.setStageSize(1280, 480);
        pond.stage.setCamera(200.0f, 30.0f);
        pond.spawn(c.x, 150.0f);
        // At x 50 the spawn alone would choose the left edge, as 50 is below 100; the Enter frame
        // chooses again with 10 and moves the sign to the right. At x 9 both limits give the left.
        if (c.entering) {
            UpdateContext frame = frameOf(0.1f);
            pond.fish->update(frame);
        }
        BlinkImage* sign = pond.fish->dangerSign();
        ASSERT_NE(sign, nullptr) << c.what;
        EXPECT_EQ(sign->getX(), c.leftEdge ? 200.0f : 798.0f) << c.what;
        EXPECT_EQ(sign->getY(), 150.0f) << c.what;
        EXPECT_EQ(sign->getParent(), &pond.stage.topGroup()) << c.what;
    }
}

TEST(Barracuda, ASpawnWarnsOnceWithOneSignPerFish)
{
    BarracudaPond pond;
    pond.spawn(-100.0f, 200.0f);
    ASSERT_EQ(pond.game.sounds.size(), 1u);
    EXPECT_EQ(pond.game.sounds[0].name, "dangerSound");
    EXPECT_EQ(pond.game.sounds[0].volume, 1.0f);
    EXPECT_EQ(pond.game.sounds[0].pitch, 1.0f);
    BlinkImage* sign = pond.fish->dangerSign();
    EXPECT_TRUE(sign->isVisible()) << "blinking starts shown";
    // The sign is updated directly, so only its own clock runs: 0.06 s is still short of the 0.1 s
    // blink, and the second tick makes 0.12 s and hides it.
    UpdateContext tick = frameOf(0.06f);
    sign->update(tick);
    EXPECT_TRUE(sign->isVisible());
    sign->update(tick);
    EXPECT_FALSE(sign->isVisible()) << "it blinks every 0.1 s";

    // Leaving play hides the sign but keeps it, so coming back must reuse the same object and not
    // add a second one to the top group.
    pond.fish->TakeOutOfPlay();
    EXPECT_FALSE(sign->isVisible()) << "the sign stops with the fish";
    pond.fish->AddToPlay();
    EXPECT_EQ(pond.fish->dangerSign(), sign) << "the sign is made once";
    EXPECT_EQ(pond.stage.topGroup().childCount(), 1u);
}

TEST(Barracuda, WaitsStillWhileWarningItsFoodValue100ThenATailBiteAdds100)
{
    BarracudaPond pond;
    pond.spawn(-100.0f, 200.0f);
    EXPECT_EQ(pond.fish->warningTime(), 0.8f);
    // Seven frames make 0.7 s, still inside the 0.8 s warning, so the fish must neither move nor
    // leave Enter.
    for (int i = 0; i < 7; ++i) {
        UpdateContext frame = frameOf(0.1f);
        pond.fish->update(frame);
        EXPECT_EQ(pond.fish->getX(), -100.0f) << "frame " << i;
        EXPECT_EQ(pond.fish->state(), AIFishState::Enter);
    }
    EXPECT_EQ(pond.fish->getFoodValue(), 100.0f) << "the file's 300 is overruled";
    // Steps of 0.1 need not add up to exactly 0.8 in floating point, so a ninth update makes sure
    // that the warning is over.
    UpdateContext frame = frameOf(0.1f);
    pond.fish->update(frame);
    pond.fish->update(frame);
    EXPECT_NE(pond.fish->desiredVelocity().x, 0.0f) << "after the warning it swims in";

    TestPlayerFish& player = pond.stage.player();
    // Equal size still counts as a tail bite, since only a bigger player eats the fish whole. The
    // bite returns true yet leaves the fish in play, now chasing, and lifts its food value from
    // 100 to 200.
    player.setSize(0.6f);
    EXPECT_TRUE(pond.fish->eaten(&player)) << "a tail bite by a player no bigger";
    EXPECT_TRUE(pond.fish->isInPlay());
    EXPECT_EQ(pond.fish->state(), AIFishState::Chase);
    EXPECT_EQ(pond.fish->getFoodValue(), 200.0f);
    EXPECT_EQ(pond.stage.bonusSplats, std::vector<std::string> { "Tail Bite!" });
}

// The fish's size is 0.6. A biter above that eats it whoever it is; at or below it, a player
// provokes an attack and a computer fish changes nothing.
TEST(Barracuda, WhoBitesItDecidesBetweenAttackBeingEatenAndNothing)
{
    struct Case {
        const char* what;
        bool player;
        float biterSize;
        bool attacks;
        bool beingEaten;
    };
    const Case cases[] = {
        { "a smaller player", true, 0.5f, true, false },
        { "a player of its size", true, 0.6f, true, false },
        { "a bigger player", true, 0.7f, false, true },
        { "a smaller computer fish", false, 0.5f, false, false },
        { "a bigger computer fish", false, 0.7f, false, true },
    };
    for (const Case& c : cases) {
        BarracudaPond pond;
        pond.spawn(300.0f, 200.0f);
        // An attack multiplies the desired speed by 1.2, so -50 becomes -60 with its direction
        // kept.
        pond.fish->setDesiredVelocity(Vec2(-50.0f, 10.0f));
        engine::RefPtr<Barracuda> other = pond.make<Barracuda>("Barracuda");
        FishBase* biter = c.player ? static_cast<FishBase*>(&pond.stage.player()) : other.get();
        biter->setSize(c.biterSize);
        // The spawn has already played the danger sound; clearing the list leaves only what the
        // bite causes, so a count of 1 means one attack sound.
        pond.game.sounds.clear();
        pond.fish->startEaten(biter, 0.5f);
        EXPECT_EQ(pond.fish->isBeingEaten(), c.beingEaten) << c.what;
        EXPECT_EQ(pond.fish->state() == AIFishState::BeingEaten, c.beingEaten) << c.what;
        EXPECT_EQ(pond.fish->attackCooldown(), c.attacks ? 1.0f : 0.0f) << c.what;
        // Only the attack's cooldown closes the tail to bites; it stays biteable even while the
        // fish is being eaten.
        EXPECT_EQ(pond.fish->isTailBiteable(), !c.attacks) << c.what;
        if (c.attacks) {
            EXPECT_FLOAT_EQ(pond.fish->desiredVelocity().x, -60.0f) << c.what;
            EXPECT_EQ(pond.fish->target(), biter) << c.what;
            ASSERT_EQ(pond.game.sounds.size(), 1u) << c.what;
            EXPECT_EQ(pond.game.sounds[0].name, "snap");
            EXPECT_EQ(pond.game.sounds[0].volume, 1.0f);
            EXPECT_EQ(pond.game.sounds[0].pitch, 0.8f) << "the stored pitch";
        }
    }
}

TEST(Barracuda, TheTailIsBiteableAgainOnceTheCooldownReachesZeroOrBelow)
{
    struct Case {
        const char* what;
        std::vector<float> frames;
        bool biteable;
    };
    // An attack sets the cooldown to 1.0. Halves and quarters are exact in floating point, so
    // those frames land on 0.0 itself and test the limit, while 0.75 and 0.5 go past it to -0.25.
    // Steps of 0.1 could miss zero by a rounding error.
    const Case cases[] = {
        { "halfway", { 0.5f }, false },
        // Mended: cooldown ending on zero
        { "landing on 0.0", { 0.5f, 0.5f }, true },
        { "landing on 0.0 in quarters", { 0.25f, 0.25f, 0.25f, 0.25f }, true },
        { "dropping below 0", { 0.75f, 0.5f }, true },
    };
    for (const Case& c : cases) {
        BarracudaPond pond;
        pond.spawn(300.0f, 200.0f);
        pond.fish->attack(&pond.stage.player());
        ASSERT_FALSE(pond.fish->isTailBiteable());
        for (float dt : c.frames) {
            UpdateContext frame = frameOf(dt);
            pond.fish->update(frame);
        }
        EXPECT_EQ(pond.fish->isTailBiteable(), c.biteable) << c.what;
    }
}

TEST(Barracuda, AttacksOnlyThePlayerAndNotWhileCoolingDown)
{
    BarracudaPond pond;
    pond.spawn(300.0f, 200.0f);
    engine::RefPtr<Barracuda> other = pond.make<Barracuda>("Barracuda");
    pond.fish->attack(other.get());
    EXPECT_EQ(pond.fish->attackCooldown(), 0.0f) << "a computer fish is not attacked";
    // The first attack makes 100 into 120; a second one that got through the cooldown would make
    // it 144.
    pond.fish->setDesiredVelocity(Vec2(100.0f, 0.0f));
    pond.fish->attack(&pond.stage.player());
    pond.fish->attack(&pond.stage.player());
    EXPECT_FLOAT_EQ(pond.fish->desiredVelocity().x, 120.0f) << "one speed-up while cooling down";
}

TEST(Barracuda, ABiggerFishEatsItNormally)
{
    BarracudaPond pond;
    pond.spawn(300.0f, 200.0f);
    // The eater is another barracuda, so it is the size, 0.9 against 0.6, and not the kind that
    // lets it eat. The fish leaves play, but without a player there is neither an eat count nor a
    // bonus text.
    engine::RefPtr<Barracuda> shark = pond.make<Barracuda>("Barracuda");
    shark->setSize(0.9f);
    EXPECT_TRUE(pond.fish->eaten(shark.get()));
    EXPECT_FALSE(pond.fish->isInPlay());
    EXPECT_EQ(pond.fish->getEatenCount(), 0) << "only the player's eats count";
    EXPECT_TRUE(pond.stage.bonusSplats.empty());
}

// The side is judged from the tail point, 300 + 140 = 440, and the fish swims off at 100 away from
// the stunner: left from 500, right from 200. Its vertical speed is turned round, 25 to -25, and
// both timers are set to 5000 for the crossing.
TEST(Barracuda, AStunTurnsItAwayFromTheStunnerInsteadOfStunningIt)
{
    struct Case {
        const char* what;
        float stunnerX;
        float desiredX;
    };
    // The fish at x 300 faces left: its tail point is at 440.
    const Case cases[] = {
        { "a stunner right of its tail", 500.0f, -100.0f },
        { "a stunner left of its tail", 200.0f, 100.0f },
    };
    for (const Case& c : cases) {
        BarracudaPond pond;
        pond.spawn(300.0f, 200.0f);
        pond.fish->setVelocity(Vec2(-40.0f, 25.0f));
        TestPlayerFish& stunner = pond.stage.player();
        stunner.setPosition(c.stunnerX, 200.0f);
        // Read before the stun, so that the check compares with the fish's own drag and not with a
        // fixed number.
        const float drag = pond.fish->dragRate();
        pond.fish->stun(2.0f, &stunner, true);
        EXPECT_EQ(pond.fish->state(), AIFishState::Cross) << c.what;
        EXPECT_EQ(pond.fish->moveTimer(), 5000.0f) << c.what;
        EXPECT_EQ(pond.fish->stateTimer(), 5000.0f) << c.what;
        EXPECT_EQ(pond.fish->desiredVelocity().x, c.desiredX) << c.what;
        EXPECT_EQ(pond.fish->desiredVelocity().y, -25.0f) << c.what;
        EXPECT_EQ(pond.fish->dragRate(), drag) << c.what << ": no stun drag";
    }
}

TEST(Barracuda, TheStageOffersItsTailToTheSmallerPlayerOnlyOutsideTheCooldown)
{
    struct Case {
        const char* what;
        bool attacked;
        bool offered;
    };
    const Case cases[] = { { "at rest", false, true }, { "cooling down after an attack", true, false } };
    for (const Case& c : cases) {
        BarracudaPond pond;
        pond.spawn(300.0f, 200.0f);
        pond.fish->setTailSpot([] {
            CollisionRect tail;
            tail.setFromRect(Rect(-20.0f, -12.0f, 0.0f, 12.0f));
            return tail;
        }());
        pond.fish->setPosition(300.0f, 200.0f);
        TestPlayerFish& player = pond.stage.player();
        // Smaller than the fish's 0.6, so the player can only bite the tail and not eat the fish
        // whole.
        player.setSize(0.5f);
        player.setHotSpot(-4.0f, -4.0f, 4.0f, 4.0f);
        // Its mouth on the tail point, (440, 242), the fish facing left.
        player.setPosition(440.0f, 242.0f);
        // Makes sure that mouth and tail really meet, so that no eat in the cooldown case is due
        // to the cooldown and not to a misplaced player. The tail point's y is 200 plus half the
        // frame's height, 200 + 42 = 242.
        ASSERT_TRUE(player.getMouthRect().intersects(pond.fish->getTailRect().getRect()));
        if (c.attacked)
            pond.fish->attack(&player);
        // The pass over the pairs decides by itself whether the player gets the fish; the test
        // reads the outcome from the eats the player recorded.
        resolveFishPairs(pond.stage, nullptr);
        EXPECT_EQ(player.eats.size(), c.offered ? 1u : 0u) << c.what;
    }
}
