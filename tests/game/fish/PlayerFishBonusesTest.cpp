/*
 * Checks what pick-ups, the food bubble, fury, stun, poison and the shield do to a player. Each
 * test builds a new FormStage, makes a player on it and calls the player's methods for the event
 * directly, so no bite has to be staged by swimming. Time then passes in small steps, through run
 * for the player or through the stage's frames where the rest of the stage has to move too. The
 * outcome is read from the player's state and timers and from what the stage and the game services
 * recorded, such as splats, sounds and spawn holds.
 */
#include "PlayerForms.h"

#include "engine/core/ImageSprite.h"
#include "engine/ui/MeterBar.h"
#include "game/fish/FishType.h"
#include "game/fish/player/PlayerBubble.h"
#include "game/fish/player/PlayerShield.h"
#include "game/fish/player/StunBurst.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Used at a size the player could swallow, so that the poison alone keeps it from being hunted.
class PoisonousFish : public StripFish {
public:
    PoisonousFish() { m_isPoisonous = true; }
};

// Stands on the stage within the stun's reach, yet must come through it untouched.
class HardyFish : public StripFish {
public:
    HardyFish() { m_canBeStunned = false; }
};

// A plain computer fish under a pick-up's class name.
engine::RefPtr<StripFish> bubbleNamed(FormStage& s, const std::string& name)
{
    engine::RefPtr<StripFish> bubble = s.fish(0.1f, 100.0f, 100.0f);
    // The player tells pick-ups apart by this name, so an ordinary fish will do in place of a real
    // bubble.
    bubble->setClassName(name);
    return bubble;
}

TEST(PickUps, EachBubbleGivesItsBonusAndNeitherGrowthNorScore)
{
    struct Case {
        const char* name;
        const char* splat; // "" for none
        const char* sound; // the last sound played, "" for none
    };
    const Case cases[] = {
        { "BonusBubble2X", "2X Bonus!", "" },
        { "BonusBubbleSpeed", "Speed Bonus", "playerSpeedUp" },
        { "BonusBubbleFreeLife", "Extra Life!", "extraLife" },
        { "BonusBubbleQuillopFury", "", "furyStart" },
        { "BonusBubbleStun", "", "stunBubble" },
        { "BonusBubbleShield", "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormStage s;
        auto player = s.make<PlayerFish>();
        auto bubble = bubbleNamed(s, c.name);
        const float speed = player->maxSpeedX();
        s.game.sounds.clear();
        player->onAteFish(bubble.get());
        EXPECT_EQ(player->getGrowthPoints(), 1.0f) << "the level's threshold + 1 from the respawn";
        EXPECT_TRUE(player->scoreQueue().empty());
        EXPECT_EQ(s.stage.bonusSplats,
            c.splat[0] ? std::vector<std::string> { c.splat } : std::vector<std::string> {});
        const std::vector<std::string> sounds = s.game.soundNames();
        EXPECT_EQ(sounds.empty() ? "" : sounds.back(), c.sound);

        const std::string name = c.name;
        // A bonus timer that is not running reads -1, so a bubble that started the wrong bonus
        // would show here.
        EXPECT_EQ(player->getDoublePointsTime(), name == "BonusBubble2X" ? 5.0f : -1.0f);
        EXPECT_EQ(player->getSpeedBonusTime(), name == "BonusBubbleSpeed" ? 4.0f : -1.0f);
        EXPECT_FLOAT_EQ(player->maxSpeedX(), name == "BonusBubbleSpeed" ? speed * 1.8f : speed);
        EXPECT_EQ(s.game.livesLeft, name == "BonusBubbleFreeLife" ? 4 : 3);
        EXPECT_EQ(player->getState() == PlayerFishState::Fury, name == "BonusBubbleQuillopFury");
        EXPECT_EQ(s.stage.spawnHolds,
            name == "BonusBubbleStun" ? std::vector<float> { 2.5f } : std::vector<float> {});
        EXPECT_EQ(player->shieldCharges(), name == "BonusBubbleShield" ? 1 : 0);
    }
}

// Three fish of the same size differ in one respect each: the first can be stunned, the second
// refuses, the third is at x = 2000, off the stage. The same 2.5 s reach the stage as a hold on
// spawning.
TEST(PickUps, TheStunBubbleStunsWhatCanBeStunnedInThePlayAreaFor2Point5Seconds)
{
    FormStage s;
    auto player = s.make<PlayerFish>();
    auto near = s.fish(2.0f, 200.0f, 200.0f);
    auto hardy = s.fish<HardyFish>(2.0f, 400.0f, 200.0f);
    auto away = s.fish(2.0f, 2000.0f, 200.0f);
    player->onAteFish(bubbleNamed(s, "BonusBubbleStun").get());
    EXPECT_EQ(near->state(), AIFishState::Stunned);
    EXPECT_EQ(near->stunTimeLeft(), 2.5f);
    EXPECT_NE(hardy->state(), AIFishState::Stunned);
    EXPECT_NE(away->state(), AIFishState::Stunned) << "outside the stage";
    EXPECT_LT(player->stunTime(), 0.0f) << "not the player";
    EXPECT_EQ(s.stage.spawnHolds, std::vector<float> { 2.5f });

    // The wave shows around the player; a death ends it.
    StunBurst* burst = nullptr;
    for (std::size_t i = 0; i < s.stage.playGroup()->childCount(); ++i) {
        if (auto* b = dynamic_cast<StunBurst*>(s.stage.playGroup()->childAt(i)))
            burst = b;
    }
    ASSERT_NE(burst, nullptr);
    EXPECT_TRUE(burst->image()->isVisible());
    player->die();
    EXPECT_FALSE(burst->image()->isVisible());
}

TEST(PickUps, ASecondSpeedBonusRestartsItsTimeWithoutSpeedingUpAgain)
{
    FormStage s;
    auto player = s.make<PlayerFish>();
    auto bubble = bubbleNamed(s, "BonusBubbleSpeed");
    const float speed = player->maxSpeedX();
    player->onAteFish(bubble.get());
    // After 1 s, 3 s of the first bonus are left. The second sets the time to 4 s instead of
    // adding up to 7, and the speed stays at 1.8 times rather than 1.8 x 1.8 = 3.24.
    run(*player, 1.0f);
    player->onAteFish(bubble.get());
    EXPECT_EQ(player->getSpeedBonusTime(), 4.0f);
    EXPECT_FLOAT_EQ(player->maxSpeedX(), speed * 1.8f);
    // 4 s and one more step of 0.05 s, so the timer has run out and the old speed is back.
    run(*player, 4.05f);
    EXPECT_FLOAT_EQ(player->maxSpeedX(), speed);
}

TEST(PickUps, AFuryBubbleDoesNothingOutsideSwimAndInvincible)
{
    for (PlayerFishState state : { PlayerFishState::Grow, PlayerFishState::Special, PlayerFishState::Spawning,
             PlayerFishState::Invincible }) {
        SCOPED_TRACE(static_cast<int>(state));
        FormStage s;
        auto player = s.make<PlayerFish>();
        auto bubble = bubbleNamed(s, "BonusBubbleQuillopFury");
        player->pose(state);
        s.game.sounds.clear();
        player->onAteFish(bubble.get());
        // Of these four states only Invincible lets the fury begin; in the others the state stays
        // and no sound is heard. Swim is covered by the test that tries each bubble.
        const bool takes = state == PlayerFishState::Invincible;
        EXPECT_EQ(player->getState(), takes ? PlayerFishState::Fury : state);
        EXPECT_EQ(s.game.sounds.empty(), !takes);
    }
}

TEST(SchoolBonus, QueuesFiveHundredPointsWithItsSplatAndSound)
{
    FormStage s;
    auto player = s.make<PlayerFish>();
    s.game.sounds.clear();
    player->schoolBonus();
    EXPECT_EQ(player->scoreQueue(), std::vector<int> { 500 });
    EXPECT_EQ(s.stage.bonusSplats, std::vector<std::string> { "School Bonus!" });
    EXPECT_EQ(s.game.soundNames(), std::vector<std::string> { "schoolBonus" });
}

// ---- Food bubble ---------------------------------------------------------

PlayerBubble* foodBubbleOf(FormStage& s)
{
    // Finds the bubble among the children of the stage's top group; null when there is none, and
    // the last one if there are several.
    PlayerBubble* bubble = nullptr;
    for (std::size_t i = 0; i < s.stage.topGroup().childCount(); ++i)
        if (auto* b = dynamic_cast<PlayerBubble*>(s.stage.topGroup().childAt(i)))
            bubble = b;
    return bubble;
}

TEST(PlayerFoodBubble, WithToolTipsOnItStartsOnceTheSpawnEndsAndStopsAtADeath)
{
    for (bool toolTips : { true, false }) {
        SCOPED_TRACE(toolTips);
        FormStage s;
        s.game.toolTips = toolTips;
        auto food = std::make_unique<FishType>();
        food->setScaleAndSize(1.0f, 0.1f);
        food->setMenuImage("menu.png");
        food->loadMenuPicture(); // as the stage's init does
        FishType& kind = s.stage.addFishType(std::move(food));
        auto player = s.make<PlayerFish>();
        PlayerBubble* bubble = foodBubbleOf(s);
        ASSERT_NE(bubble, nullptr);
        player->respawn();
        // At most 100 x 0.05 = 5 s, so a spawn that never ended would fail the next check instead
        // of looping for ever.
        for (int i = 0; i < 100 && player->getState() == PlayerFishState::Spawning; ++i)
            s.frames(0.05f);
        ASSERT_EQ(player->getState(), PlayerFishState::Invincible);
        s.frames(0.05f);
        EXPECT_EQ(bubble->isActive(), toolTips);
        EXPECT_EQ(bubble->shownType(), toolTips ? &kind : nullptr);
        UpdateContext still;
        player->update(still);
        const Rect& body = player->getCollisionRect().getRect();
        EXPECT_EQ(bubble->getX(), body.left) << "facing left, at its collision rectangle's left edge";
        EXPECT_EQ(bubble->getY(), player->getBounds().top - 91.0f);
        player->die();
        EXPECT_FALSE(bubble->isActive());
    }
}

TEST(PlayerFoodBubble, AGrowthToALargerScaleStartsItOverWithToolTipsOn)
{
    struct Case {
        bool toolTips;
        float nextScale; // the level grown to; the first has scale 1
        bool active;
    };
    // The bite of 100 meets the level's 100 points in each case, so the player grows; the bubble
    // needs tool tips and a larger scale as well. Growing from 1.0 to 1.0 does not start it.
    const Case cases[] = {
        { true, 1.2f, true },
        { false, 1.2f, false },
        { true, 1.0f, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.toolTips << ", scale " << c.nextScale);
        FormStage s;
        s.game.toolTips = c.toolTips;
        auto player = s.make<PlayerFish>();
        player->addSizeLevel(1.0f, c.nextScale, 100);
        PlayerBubble* bubble = foodBubbleOf(s);
        ASSERT_NE(bubble, nullptr);
        ASSERT_FALSE(bubble->isActive());
        player->bite(100);
        ASSERT_EQ(player->getState(), PlayerFishState::Grow);
        EXPECT_EQ(bubble->isActive(), c.active);
    }
}

// ---- Fury --------------------------------------------------------------

TEST(Fury, HuntsTheNearestEdibleFishTheEarlierOneOnATieAndNeverAPoisonousOne)
{
    FormStage s;
    auto player = s.make<PlayerFish>();
    const Vec2 head = player->getHeadPoint();
    // The large fish is the nearest, 30 px away, but too big to eat, so it must be passed over.
    auto big = s.fish(2.0f, head.x - 30.0f, head.y);
    auto first = s.fish(0.1f, head.x - 100.0f, head.y);
    auto second = s.fish(0.1f, head.x + 100.0f, head.y);
    // Moves each fish by the gap between its head and the wanted point, so that the heads, not the
    // positions, are 100 px away on either side and the order on the stage decides the tie.
    first->setPosition(first->getX() + (head.x - 100.0f - first->getHeadPoint().x), first->getY());
    second->setPosition(second->getX() + (head.x + 100.0f - second->getHeadPoint().x), second->getY());
    EXPECT_EQ(player->findNearestPrey(), first.get());

    player->setStunnable(true);
    player->pickUpFury();
    EXPECT_EQ(player->getState(), PlayerFishState::Fury);
    EXPECT_FALSE(player->canBeStunned());
    EXPECT_EQ(big->state(), AIFishState::Frozen);
    EXPECT_EQ(first->state(), AIFishState::Frozen);
    EXPECT_EQ(s.stage.count("duckAmbient"), 1);
    EXPECT_EQ(s.game.soundNames(), (std::vector<std::string> { "starPickup", "furyStart" }));
    run(*player, 0.05f);
    EXPECT_LT(player->getVelocity().x, -1500.0f) << "toward the earlier of two at the same distance";
}

TEST(Fury, WithNothingToEatItReturnsToWhereItBeganAndSwimsOn)
{
    FormStage s;
    auto player = s.make<PlayerFish>();
    // The next level comes at 100 points. The bite of 150 below is enough for it, but the fury
    // puts the growth off: the index stays 0 and becomes 1 only once the hunt is over.
    player->addSizeLevel(1.0f, 1.2f, 100);
    auto poisonous = s.fish<PoisonousFish>(0.1f, 250.0f, 200.0f);
    const Float2 start = player->getPosition();
    player->setStunnable(true);
    s.stage.calls.clear();
    player->pickUpFury();
    player->bite(150);
    EXPECT_EQ(player->levelIndex(), 0) << "no growth during the hunt";
    player->setPosition(start.x + 200.0f, start.y + 60.0f);
    // The first step finds no prey, so the ambient sound is restored and the end sound played as
    // the return begins, not when the player arrives.
    run(*player, 0.05f);
    EXPECT_EQ(s.stage.count("restoreAmbient"), 1);
    EXPECT_EQ(s.game.soundNames().back(), "furyEnd");
    run(*player, 0.5f);
    EXPECT_EQ(player->getState(), PlayerFishState::Swim);
    // 14.2 is the square root of 200, 14.14, rounded up: the return ends at a squared distance of
    // 200.
    EXPECT_LT(std::hypot(player->getX() - start.x, player->getY() - start.y), 14.2f);
    EXPECT_NE(poisonous->state(), AIFishState::Frozen) << "unfrozen at the end";
    EXPECT_EQ(player->levelIndex(), 1) << "the growth of the hunt taken at its end";
    EXPECT_TRUE(player->canBeStunned());
}

// A prey straight above or below a mouth 11 px high, nearer than one step of
// the hunt (1600 px/s) but farther than a touch (half the prey's 26 px and
// half the mouth): the last step stops at its head, so the hunt swallows it,
// returns and lets every fish go.
TEST(Fury, APreyNearerThanOneStepIsReachedAndTheFuryEnds)
{
    struct Case {
        float dy; // from the mouth's middle to the prey's head
        float dt; // one step is 1600 x dt
    };
    // One step is 1600 x 0.05 = 80 px, or 53.3 px at 1/30 s, and a touch reaches 13 + 5.5 = 18.5
    // px. A full step from 40 px would end 40 px beyond the head, and from 30 px 23.3 px beyond,
    // both out of touch, so the mouth could swing to and fro without end if the step were not cut
    // short.
    const Case cases[] = { { 40.0f, 0.05f }, { -40.0f, 0.05f }, { 30.0f, 1.0f / 30.0f } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dy << " px, frames of " << c.dt << " s");
        FormStage s;
        auto player = s.make<PlayerFish>();
        player->setHotSpot(-5.5f, -5.5f, 5.5f, 5.5f);
        // Set again at the same place so that the mouth rectangle read next is made from the new
        // hot spot.
        player->setPosition(player->getPosition());
        const Rect& mouth = player->getMouthRect();
        const Vec2 at((mouth.left + mouth.right) / 2.0f, (mouth.top + mouth.bottom) / 2.0f + c.dy);
        // Facing right, as a frozen fish turns.
        auto prey = s.fish(0.1f, at.x, at.y);
        // Turning the fish moves its head, so the flip and a renewed position come first and the
        // head is lined up with the point afterwards.
        prey->setScale(-prey->getScale().x, prey->getScale().y);
        prey->setPosition(prey->getPosition());
        prey->setPosition(
            prey->getX() + at.x - prey->getHeadPoint().x, prey->getY() + at.y - prey->getHeadPoint().y);
        auto big = s.fish(5.0f, 550.0f, 400.0f);
        player->pickUpFury();
        ASSERT_EQ(big->state(), AIFishState::Frozen);
        s.frames(2.0f, c.dt);
        EXPECT_EQ(player->getState(), PlayerFishState::Swim);
        EXPECT_FALSE(prey->isInPlay()) << "swallowed";
        EXPECT_NE(big->state(), AIFishState::Frozen);
    }
}

TEST(Fury, TheReturnEndsWithinASquaredDistanceOf200FromItsStart)
{
    // 10 to the right and dy down: 100 + 9.95^2 = 199.0, 100 + 10.05^2 = 201.0.
    for (float dy : { 9.95f, 10.05f }) {
        SCOPED_TRACE(dy);
        FormStage s;
        auto player = s.make<PlayerFish>();
        const Float2 start = player->getPosition();
        player->pickUpFury();
        run(*player, 0.05f); // nothing to eat: the return begins
        ASSERT_EQ(player->getState(), PlayerFishState::Fury);
        // Only one step follows, because with more time the farther case would get back as well
        // and end in Swim.
        player->setPosition(start.x + 10.0f, start.y + dy);
        run(*player, 0.05f);
        EXPECT_EQ(player->getState(), dy < 10.0f ? PlayerFishState::Swim : PlayerFishState::Fury);
    }
}

// ---- Stun and poison -----------------------------------------------------

TEST(PlayerStun, AStunWithin1Point5SecondsOfTheLastOneOrDuringOneIsIgnored)
{
    FormStage s;
    auto player = s.make<PlayerFish>();
    s.game.sounds.clear();
    // 0.99 rather than 1: after 19 steps of 0.05 s, 0.04 s are left, so the end falls clearly in
    // the 20th step and does not hang on rounding.
    player->stun(0.99f, nullptr, true);
    EXPECT_EQ(player->stunTime(), 0.99f);
    EXPECT_EQ(s.game.soundNames(), std::vector<std::string> { "playerStunned" });
    player->stun(3.0f, nullptr, true);
    EXPECT_EQ(player->stunTime(), 0.99f) << "while one runs";
    // The stun ends in the 20th frame, which also takes its 0.05 s off the
    // 1.5 s of immunity: 1.45 s are left.
    run(*player, 1.0f);
    EXPECT_LT(player->stunTime(), 0.0f);
    run(*player, 1.4f);
    player->stun(3.0f, nullptr, true);
    EXPECT_LT(player->stunTime(), 0.0f) << "immune for 0.05 s more";
    run(*player, 0.1f);
    player->stun(3.0f, nullptr, true);
    EXPECT_EQ(player->stunTime(), 3.0f);
}

TEST(PlayerPoison, TheLevelRisesAt4ASecondThenFollowsTheTimeLeftAndFallsAt4ASecond)
{
    FormStage s;
    auto player = s.make<PlayerFish>();
    s.game.sounds.clear();
    player->poison(2.0f, nullptr, true);
    EXPECT_EQ(player->poisonLevel(), 0.1f);
    EXPECT_EQ(s.game.soundNames(), std::vector<std::string> { "playerPoisoned" });
    EXPECT_EQ(s.stage.bonusSplats, std::vector<std::string> { "Poisoned!" });
    EXPECT_EQ(s.stage.toolTips, std::vector<ToolTipType> { ToolTipType::poisoned });
    player->poison(9.0f, nullptr, true);
    EXPECT_EQ(player->poisonTime(), 2.0f) << "ignored while one runs";

    // From 0.1, 0.1 s at 4 a second gives 0.1 + 0.4 = 0.5. The tint expected with it takes red and
    // blue away and adds a little green.
    run(*player, 0.1f);
    EXPECT_NEAR(player->poisonLevel(), 0.5f, 1e-5f);
    const Vec3 tint = player->getAddColor();
    EXPECT_NEAR(tint.x, -0.3f, 1e-5f);
    EXPECT_NEAR(tint.y, 0.05f, 1e-5f);
    EXPECT_NEAR(tint.z, -0.3f, 1e-5f);
    // 0.5 + 4 x 0.15 = 1.1, held at 1. From there the level is the time left over the total: after
    // 1 s in all, 1 / 2 = 0.5, and after 1.9 s, 0.1 / 2 = 0.05.
    run(*player, 0.15f);
    EXPECT_EQ(player->poisonLevel(), 1.0f);
    run(*player, 0.75f);
    EXPECT_NEAR(player->poisonLevel(), 0.5f, 1e-4f) << "time left / total";

    run(*player, 0.9f);
    EXPECT_NEAR(player->poisonLevel(), 0.05f, 1e-4f);
    player->onLeftButtonDown();
    EXPECT_NEAR(player->poisonTime(), 0.1f - 0.6f, 1e-4f) << "a click shakes 0.6 s off";
    // The fall in one step is 4 x 0.05 = 0.2, more than the 0.05 left, so the level stops at 0 and
    // the tint goes with it.
    run(*player, 0.05f);
    EXPECT_EQ(player->poisonLevel(), 0.0f) << "4 a second down, not below 0";
    EXPECT_EQ(player->getAddColor().x, 0.0f);
}

// ---- Shield ------------------------------------------------------------

TEST(PlayerShield, TwoPickUpsGiveOneChargeThatSavesFromOneBite)
{
    FormStage s;
    auto player = s.make<PlayerFish>();
    auto shark = s.fish(5.0f, 400.0f, 200.0f);
    player->addShield();
    player->addShield();
    EXPECT_EQ(player->shieldCharges(), 1);
    // More than a question: with a charge in hand it makes the asking fish the guarded one, which
    // startEaten and eaten go by. Leaving the call out or moving it would change what the bite
    // does.
    EXPECT_TRUE(player->isEdibleBy(shark.get()));
    player->startEaten(shark.get(), 0.2f);
    EXPECT_EQ(player->getState(), PlayerFishState::Swim) << "the guarded biter's bite is ignored";
    EXPECT_FALSE(player->eaten(shark.get()));
    EXPECT_EQ(player->shieldCharges(), 0);
    EXPECT_EQ(s.game.soundNames().back(), "playerLostShield");
    EXPECT_FALSE(player->isEdibleBy(shark.get())) << "for 1.6 s";
    auto other = s.fish(5.0f, 200.0f, 200.0f);
    EXPECT_TRUE(player->isEdibleBy(other.get())) << "a different fish can";
    // 1.6 s and one step more. No charge is left by then, so this time the swallow succeeds.
    run(*player, 1.65f);
    EXPECT_TRUE(player->isEdibleBy(shark.get()));
    EXPECT_TRUE(player->eaten(shark.get()));
    EXPECT_EQ(player->getState(), PlayerFishState::Dead);
}

TEST(PlayerShield, TheGuardHoldsOneFishSoTheFirstBitersSwallowKills)
{
    FormStage s;
    auto player = s.make<PlayerFish>();
    auto first = s.fish(5.0f, 400.0f, 200.0f);
    auto second = s.fish(5.0f, 200.0f, 200.0f);
    player->addShield();
    EXPECT_TRUE(player->isEdibleBy(first.get()));
    // Asking for the second fish moves the guard to it, so the first is no longer covered and its
    // swallow kills although a shield was picked up.
    EXPECT_TRUE(player->isEdibleBy(second.get()));
    EXPECT_TRUE(player->eaten(first.get()));
    EXPECT_EQ(player->getState(), PlayerFishState::Dead);
}

} // namespace
