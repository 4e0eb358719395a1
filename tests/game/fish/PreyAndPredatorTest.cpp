// The prey and predator classes other than the barracuda: the minnows'
// colours, trails and who may eat them, the fly-by fish's one crossing, the
// angel fish's bounds, the chaser's chase, the suicide fish's homing and eat
// strip, the shrimp's and soldier's choices, and the registry's keys for
// every class.
#include "FishClassPond.h"
#include "support/ScriptedDraws.h"

#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Selector.h"
#include "game/fish/FishClassRegistry.h"
#include "game/fish/FishPairs.h"
#include "game/fish/kinds/AngelFish.h"
#include "game/fish/kinds/Barracuda.h"
#include "game/fish/kinds/BasicJellyFish.h"
#include "game/fish/kinds/BonusBubble2X.h"
#include "game/fish/kinds/BonusBubbleFreeLife.h"
#include "game/fish/kinds/BonusBubbleQuillopFury.h"
#include "game/fish/kinds/BonusBubbleShield.h"
#include "game/fish/kinds/BonusBubbleSpeed.h"
#include "game/fish/kinds/BonusBubbleStar.h"
#include "game/fish/kinds/BonusBubbleStun.h"
#include "game/fish/kinds/BrineShrimp.h"
#include "game/fish/kinds/ChaserFish.h"
#include "game/fish/kinds/FlyByFish.h"
#include "game/fish/kinds/GoldenMinnow.h"
#include "game/fish/kinds/Mermaid.h"
#include "game/fish/kinds/Mine.h"
#include "game/fish/kinds/Oyster.h"
#include "game/fish/kinds/PoisonMinnow.h"
#include "game/fish/kinds/PufferFish.h"
#include "game/fish/kinds/Shark.h"
#include "game/fish/kinds/SoldierFish.h"
#include "game/fish/kinds/SuicideFish.h"

#include <gtest/gtest.h>

#include <typeinfo>

// Puts fish of the prey and predator classes in a pond of blank strips, calls their choosing,
// eating and homing methods directly, and reads back state, target, velocity or strips. Most tests
// walk a table of cases whose values lie on both sides of a limit, and build a new pond for each
// row so that nothing carries over. Within a pond the order matters: the strips come first, then
// the fish is made from its setup, and place puts it in play before its behaviour is asked for.
// Where a choice hangs on chance, scripted draws replace the random numbers.
TEST(RegisteredFishClasses, EachKeyMakesItsOwnClassNamedByTheKey)
{
    struct Case {
        const char* key;
        // A type_info cannot be copied, so the row refers to the one typeid gives, which lives as
        // long as the program.
        const std::type_info& type;
    };
    const Case cases[] = {
        { "BrineShrimp", typeid(BrineShrimp) },
        { "AngelFish", typeid(AngelFish) },
        { "SoldierFish", typeid(SoldierFish) },
        { "ChaserFish", typeid(ChaserFish) },
        { "FlyByFish", typeid(FlyByFish) },
        { "Shark", typeid(Shark) },
        { "GoldenMinnow", typeid(GoldenMinnow) },
        { "PoisonMinnow", typeid(PoisonMinnow) },
        { "SuicideFish", typeid(SuicideFish) },
        { "Barracuda", typeid(Barracuda) },
        { "BasicJellyFish", typeid(BasicJellyFish) },
        { "Mine", typeid(Mine) },
        { "PufferFish", typeid(PufferFish) },
        { "Mermaid", typeid(Mermaid) },
        { "Oyster", typeid(Oyster) },
        { "BonusBubble2X", typeid(BonusBubble2X) },
        { "BonusBubbleFreeLife", typeid(BonusBubbleFreeLife) },
        { "BonusBubbleQuillopFury", typeid(BonusBubbleQuillopFury) },
        { "BonusBubbleShield", typeid(BonusBubbleShield) },
        { "BonusBubbleSpeed", typeid(BonusBubbleSpeed) },
        { "BonusBubbleStar", typeid(BonusBubbleStar) },
        { "BonusBubbleStun", typeid(BonusBubbleStun) },
    };
    for (const Case& c : cases) {
        engine::RefPtr<FishBase> fish = FishClassRegistry::create(c.key);
        // Stops the whole test on a null, since the next lines dereference the fish.
        ASSERT_NE(fish.get(), nullptr) << c.key;
        // Applied to the object and not the pointer, typeid gives the class the fish was really
        // made as, so a key wired to a sibling or base class fails here.
        EXPECT_EQ(typeid(*fish), c.type) << c.key;
        EXPECT_EQ(fish->className(), c.key);
    }
    // One letter in the wrong case is enough for the lookup to give null instead of a fish.
    EXPECT_EQ(FishClassRegistry::create("Goldenminnow"), nullptr) << "keys are exact";
}

TEST(Minnows, AddColoursInTheRenderersByteOrderAndPoison)
{
    FishClassPond pond;
    pond.fishStrips();
    engine::RefPtr<GoldenMinnow> golden = pond.make<GoldenMinnow>("GoldenMinnow");
    engine::RefPtr<PoisonMinnow> poison = pond.make<PoisonMinnow>("PoisonMinnow");
    // The first component reaches the blue byte: gold loses its blue, the
    // poison keeps its green.
    EXPECT_EQ(golden->getAddColor().x, -1.0f);
    EXPECT_EQ(golden->getAddColor().y, 0.0f);
    EXPECT_EQ(golden->getAddColor().z, 0.0f);
    EXPECT_EQ(poison->getAddColor().x, -0.5f);
    // 0.1 has no exact binary form, so this equality holds only while the colour keeps the very
    // same float; any arithmetic on it on the way would call for a tolerance.
    EXPECT_EQ(poison->getAddColor().y, 0.1f);
    EXPECT_EQ(poison->getAddColor().z, -0.5f);
    EXPECT_FALSE(golden->isPoisonous());
    EXPECT_TRUE(poison->isPoisonous());
}

TEST(Minnows, TrailsSitBehindOrOverTheStripsUnscaledAndRunWhileInPlay)
{
    FishClassPond pond;
    pond.fishStrips();
    FishSetup setup;
    // Half size, so that a trail which merely took on its fish's scale would show up in the checks
    // below.
    setup.scale = 0.5f;
    engine::RefPtr<GoldenMinnow> golden = pond.make<GoldenMinnow>("GoldenMinnow", setup);
    engine::RefPtr<PoisonMinnow> poison = pond.make<PoisonMinnow>("PoisonMinnow", setup);
    ParticleSystem* goldTrail = golden->trailEffect();
    ParticleSystem* poisonTrail = poison->trailEffect();
    // Child order is drawing order: the golden trail comes before the strips and lies behind them,
    // the poison trail comes after them and lies over them.
    EXPECT_EQ(golden->childAt(0), goldTrail) << "first child, drawn behind";
    EXPECT_EQ(golden->childAt(1), golden->animSelector());
    // The poison trail was last when added; the stun effect came after.
    EXPECT_EQ(poison->childAt(0), poison->animSelector());
    EXPECT_EQ(poison->childAt(1), poisonTrail);
    EXPECT_EQ(poison->childAt(2), poison->stunEffect());
    for (ParticleSystem* trail : { goldTrail, poisonTrail }) {
        // The trail is a child of a fish scaled by 0.5, so it carries the inverse: 0.5 x 2 = 1,
        // its own size on screen.
        EXPECT_EQ(trail->getScale().x, 2.0f);
        EXPECT_EQ(trail->getScale().y, 2.0f);
        // Being made does not start a trail; entering play does, as the checks after place show.
        EXPECT_FALSE(trail->isRunning());
    }
    pond.place(*golden, 100.0f, 100.0f);
    pond.place(*poison, 300.0f, 100.0f);
    EXPECT_TRUE(goldTrail->isRunning());
    EXPECT_TRUE(poisonTrail->isRunning());
    // Both fish are still held by the test here, so the trails must stop because of leaving play
    // and not because the fish are destroyed.
    golden->TakeOutOfPlay();
    poison->TakeOutOfPlay();
    EXPECT_FALSE(goldTrail->isRunning());
    EXPECT_FALSE(poisonTrail->isRunning());
}

TEST(Minnows, OnlyThePlayerEatsTheGoldenOne)
{
    FishClassPond pond;
    pond.fishStrips();
    engine::RefPtr<GoldenMinnow> golden = pond.make<GoldenMinnow>("GoldenMinnow");
    engine::RefPtr<GoldenMinnow> big = pond.make<GoldenMinnow>("GoldenMinnow");
    pond.place(*golden, 100.0f, 100.0f);
    // As big as the player, so the refusal below cannot come from size and must come from not
    // being the player.
    big->setSize(0.9f);
    pond.stage.player().setSize(0.9f);
    EXPECT_TRUE(golden->isEdibleBy(&pond.stage.player()));
    EXPECT_FALSE(golden->isEdibleBy(big.get()));
    // The same player is refused once it is no longer bigger, so being the player does not replace
    // the size rule.
    pond.stage.player().setSize(0.5f);
    EXPECT_FALSE(golden->isEdibleBy(&pond.stage.player())) << "and only when bigger";
}

TEST(Minnows, ThePoisonOnePoisonsThePlayerUnlessInAFury)
{
    struct Case {
        const char* what;
        // False makes another minnow the eater; the player is still in the pond, and its list of
        // poisons must then stay empty.
        bool byPlayer;
        PlayerFishState state;
        // What eaten() returns. It is false only for the fury, though the minnow leaves play in
        // that row too.
        bool result;
        // The poisonings the test player records, one entry for each; a single 5.5 means it was
        // poisoned exactly once.
        std::vector<float> poisons;
        int eatenCount;
    };
    const Case cases[] = {
        { "the player swimming", true, PlayerFishState::Swim, true, { 5.5f }, 1 },
        // Mended: a fury swallows the poison unharmed
        { "the player in a fury", true, PlayerFishState::Fury, false, {}, 0 },
        { "a computer fish", false, PlayerFishState::Swim, true, {}, 0 },
    };
    for (const Case& c : cases) {
        FishClassPond pond;
        pond.fishStrips();
        engine::RefPtr<PoisonMinnow> minnow = pond.make<PoisonMinnow>("PoisonMinnow");
        engine::RefPtr<GoldenMinnow> other = pond.make<GoldenMinnow>("GoldenMinnow");
        pond.place(*minnow, 100.0f, 100.0f);
        TestPlayerFish& player = pond.stage.player();
        player.state = c.state;
        // The two arms have different pointer types, so one is cast to the shared base to give the
        // conditional a common type.
        FishBase* eater = c.byPlayer ? static_cast<FishBase*>(&player) : other.get();
        // The bite begins before it ends: startEaten sets the minnow shrinking, and eaten then
        // decides how it comes out.
        minnow->startEaten(eater, 0.2f);
        EXPECT_EQ(minnow->eaten(eater), c.result) << c.what;
        // Holds in all the rows, also where eaten() gave false; a caller cannot read that false as
        // the minnow still swimming.
        EXPECT_FALSE(minnow->isInPlay()) << c.what << ": never left shrunk in the eater's mouth";
        EXPECT_EQ(player.poisons, c.poisons) << c.what;
        // Counted only when the swimming player eats it; the computer fish gets true from eaten()
        // and still adds nothing.
        EXPECT_EQ(minnow->getEatenCount(), c.eatenCount) << c.what;
    }
}

TEST(FlyByFish, CrossesOnceInTheDirectionItsSpawnSideGives)
{
    struct Case {
        float x;
        // The sign is the direction: 319 lies left of the limit and goes right at 100, while 320
        // already counts as the right side and goes left.
        float desiredX;
    };
    // Quirk: fly-by direction by 320 px
    const Case cases[]
        = { { 319.0f, 100.0f }, { 320.0f, -100.0f }, { -200.0f, 100.0f }, { 1200.0f, -100.0f } };
    for (const Case& c : cases) {
        FishClassPond pond;
        // The stage is 1600 wide, so its middle is 800 and the limit of 320 is seen to be a fixed
        // place, not half the stage.
        pond.stage.setStageSize(1600, 480);
        pond.fishStrips();
        engine::RefPtr<Shark> shark = pond.make<Shark>("Shark");
        pond.place(*shark, c.x, 100.0f);
        // The side is read here, at the spawn position, and has to be settled before the move on
        // the next line.
        shark->onSpawned();
        // Moves the shark across the limit. The one spawned at 319 now stands at 800, where a
        // fresh look would send it left, yet it must still go right.
        shark->setPosition(c.x < 320.0f ? 800.0f : 100.0f, 100.0f); // the side no longer matters
        shark->chooseBehaviour();
        EXPECT_EQ(shark->state(), AIFishState::Cross) << c.x;
        EXPECT_EQ(shark->desiredVelocity().x, c.desiredX) << c.x;
    }
}

TEST(FlyByFish, CrossesEvenInASchool)
{
    FishClassPond pond;
    pond.fishStrips();
    engine::RefPtr<FlyByFish> fish = pond.make<FlyByFish>("FlyByFish");
    pond.place(*fish, 100.0f, 100.0f);
    fish->onSpawned();
    // The fish belongs to a school before it is told to cross, so a school that took precedence
    // would show as another state.
    pond.newSchool(*fish);
    fish->startCross();
    EXPECT_EQ(fish->state(), AIFishState::Cross);
}

TEST(FlyByFish, OnlyABiggerFishEatsASharkASmallerOneMakesItChase)
{
    struct Case {
        const char* what;
        float eaterSize;
        // Whether the shark is still in play after the bite; the state is compared only for a
        // shark that is.
        bool inPlay;
        AIFishState state;
    };
    const Case cases[] = {
        { "a bigger eater", 0.6f, false, AIFishState::Enter },
        // Quirk: a smaller biter makes it chase
        { "an eater of its size", 0.5f, true, AIFishState::Chase },
        { "a smaller eater", 0.4f, true, AIFishState::Chase },
    };
    for (const Case& c : cases) {
        FishClassPond pond;
        pond.fishStrips();
        engine::RefPtr<Shark> shark = pond.make<Shark>("Shark");
        engine::RefPtr<Shark> eater = pond.make<Shark>("Shark");
        pond.place(*shark, 100.0f, 100.0f);
        // Given before the bite, so that the chase can be seen to keep a target it had and not to
        // turn on the biter.
        shark->setTarget(pond.stage.fishList()[0]);
        eater->setSize(c.eaterSize);
        // True in all three rows, so the return value does not tell whether the shark was eaten;
        // isInPlay does.
        EXPECT_TRUE(shark->eaten(eater.get())) << c.what;
        EXPECT_EQ(shark->isInPlay(), c.inPlay) << c.what;
        if (c.inPlay) {
            EXPECT_EQ(shark->state(), c.state) << c.what;
            EXPECT_EQ(shark->target(), pond.stage.fishList()[0]) << c.what << ": the target is kept";
        }
    }
}

TEST(AngelFish, BoundsSitInsideTheFramesAndOnlyAFileRectangleCanBeHit)
{
    struct Case {
        const char* what;
        std::optional<Rect> collision;
        bool hit;
    };
    const Case cases[] = {
        { "without a collision rectangle", std::nullopt, false },
        { "with one", Rect(0.0f, 0.0f, 40.0f, 26.0f), true },
    };
    for (const Case& c : cases) {
        FishClassPond pond;
        pond.fishStrips();
        FishSetup setup;
        setup.collision = c.collision;
        setup.scale = 2.0f;
        engine::RefPtr<AngelFish> angel = pond.make<AngelFish>("AngelFish", setup);
        // Read before place, while the inset still holds: (40 - 2 x 8) x 2 = 48 wide and (26 - 2 x
        // 8) x 2 = 20 high.
        if (!c.collision) {
            // 40 x 26 frames less 8 a side, doubled.
            EXPECT_EQ(angel->getBounds().width(), 48.0f);
            EXPECT_EQ(angel->getBounds().height(), 20.0f);
        }
        pond.place(*angel, 100.0f, 100.0f);
        // Quirk: the angel's shrink does not last
        EXPECT_EQ(angel->getBounds().width(), 80.0f) << c.what << ": the group's bounds pass undoes it";
        // The probe covers the point the fish was placed at, so the miss in the first row comes
        // from the lack of a file rectangle and not from where the fish is.
        EXPECT_EQ(angel->getCollisionRect().getRect().intersects(Rect(90.0f, 90.0f, 200.0f, 200.0f)), c.hit)
            << c.what;
    }
}

TEST(AngelFish, CrossesForADrawOf5OrMoreOutOf10)
{
    struct Case {
        int r;
        AIFishState state;
        // How many draws the chosen behaviour makes after the deciding one.
        int later;
    };
    // Neighbouring draws on the two sides of the limit: over 32767 and times 10, 16383 gives
    // 4.9998 and wanders, 16384 gives 5.0002 and crosses.
    const Case cases[] = { { 16383, AIFishState::Wander, 4 }, { 16384, AIFishState::Cross, 3 } };
    for (const Case& c : cases) {
        FishClassPond pond;
        pond.fishStrips();
        engine::RefPtr<AngelFish> angel = pond.make<AngelFish>("AngelFish");
        pond.place(*angel, 100.0f, 100.0f);
        // The deciding draw and then zeros for the behaviour's own draws: five in all for a
        // wander, four for a crossing. A behaviour that draws more or fewer needs its row changed.
        std::vector<int> draws(static_cast<std::size_t>(c.later + 1), 0);
        draws[0] = c.r;
        EXPECT_EQ(scriptedDraws("chooseBehaviour", draws, [&] { angel->chooseBehaviour(); }), "");
        EXPECT_EQ(angel->state(), c.state) << c.r;
    }
}

TEST(ChaserFish, ChasesThePlayerWithinTwiceItsSightOtherwiseWanders)
{
    struct Case {
        const char* what;
        float playerX; // the chaser's head is at x 100
        bool player;
        // A chaser that is already chasing goes back to wandering, even with the player only 50
        // away, so two chases do not follow on each other by choice.
        AIFishState before;
        AIFishState after;
    };
    // Sight 80: twice that is 160, in any direction.
    const Case cases[] = {
        { "near, behind it", 259.0f, true, AIFishState::Wander, AIFishState::Chase },
        { "at twice its sight", 260.0f, true, AIFishState::Wander, AIFishState::Wander },
        { "near while chasing already", 150.0f, true, AIFishState::Chase, AIFishState::Wander },
        { "no player", 150.0f, false, AIFishState::Wander, AIFishState::Wander },
    };
    for (const Case& c : cases) {
        FishClassPond pond;
        pond.fishStrips();
        engine::RefPtr<ChaserFish> chaser = pond.make<ChaserFish>("ChaserFish");
        pond.place(*chaser, 100.0f, 100.0f);
        // Same height as the chaser, so the distance is the difference in x: 259 - 100 = 159 is
        // inside 160, while 260 gives exactly 160 and is not.
        pond.stage.player().setPosition(c.playerX, 100.0f);
        if (!c.player)
            pond.stage.removePlayer();
        if (c.before == AIFishState::Chase)
            chaser->startChase();
        chaser->chooseBehaviour();
        EXPECT_EQ(chaser->state(), c.after) << c.what;
        if (c.after == AIFishState::Chase) {
            EXPECT_EQ(chaser->target(), &pond.stage.player()) << c.what;
        }
    }
}

TEST(SuicideFish, HasAnEatStripOnlyAboveSize01)
{
    struct Case {
        float size;
        bool eatStrip;
    };
    // The limit itself is excluded: at exactly 0.1 there is no eat strip.
    const Case cases[] = { { 0.1f, false }, { 0.11f, true } };
    for (const Case& c : cases) {
        FishClassPond pond;
        pond.fishStrips();
        FishSetup setup;
        // The size goes in with the setup and not by setSize afterwards, so it is known while the
        // fish is being made.
        setup.size = c.size;
        engine::RefPtr<SuicideFish> fish = pond.make<SuicideFish>("SuicideFish", setup);
        EXPECT_EQ(fish->hasEatAnim(), c.eatStrip) << c.size;
        EXPECT_TRUE(fish->hasTurnAnim());
    }
}

TEST(SuicideFish, OfSize01ItSwallowsAtOnce)
{
    FishClassPond pond;
    pond.fishStrips();
    FishSetup setup;
    setup.size = 0.1f;
    engine::RefPtr<SuicideFish> fish = pond.make<SuicideFish>("SuicideFish", setup);
    engine::RefPtr<SuicideFish> victim = pond.make<SuicideFish>("SuicideFish");
    pond.place(*fish, 100.0f, 100.0f);
    pond.place(*victim, 100.0f, 100.0f);
    // Called directly, without asking canEat first. With no eat strip to play, the victim is gone
    // when the call returns, with no update in between.
    fish->eatFish(victim.get());
    EXPECT_FALSE(victim->isInPlay());
    EXPECT_NE(fish->animState(), FishAnimState::eat);
}

TEST(SuicideFish, HomesOnThePlayerAndWithoutOneHoldsItsCourse)
{
    FishClassPond pond;
    pond.fishStrips();
    engine::RefPtr<SuicideFish> fish = pond.make<SuicideFish>("SuicideFish");
    pond.place(*fish, 100.0f, 100.0f);
    fish->chooseBehaviour();
    ASSERT_EQ(fish->state(), AIFishState::Special);
    // The head at (100, 113); the player 30 right and 40 down of it.
    pond.stage.player().setPosition(130.0f, 153.0f);
    // No time passes in this frame, so what is checked is the course doSpecial sets and not any
    // movement.
    UpdateContext frame = frameOf(0.0f);
    fish->doSpecial(frame);
    // The way to the player is (30, 40), 50 long, so its direction is (0.6, 0.8); at a speed of
    // 100 that makes (60, 80).
    EXPECT_FLOAT_EQ(fish->desiredVelocity().x, 60.0f);
    EXPECT_FLOAT_EQ(fish->desiredVelocity().y, 80.0f);

    pond.stage.removePlayer();
    fish->doSpecial(frame);
    // Without a player the last course stands, and the fish neither stops nor leaves its special
    // state.
    EXPECT_FLOAT_EQ(fish->desiredVelocity().x, 60.0f);
    EXPECT_EQ(fish->state(), AIFishState::Special);
}

TEST(BrineShrimp, NeverBitesHasNoEatStripAndSchoolsWhenItCan)
{
    FishClassPond pond;
    pond.fishStrips();
    engine::RefPtr<BrineShrimp> shrimp = pond.make<BrineShrimp>("BrineShrimp");
    engine::RefPtr<BrineShrimp> other = pond.make<BrineShrimp>("BrineShrimp");
    EXPECT_FALSE(shrimp->hasEatAnim());
    EXPECT_TRUE(shrimp->hasTurnAnim());
    pond.place(*shrimp, 100.0f, 100.0f);
    // Made small, so that its size would not by itself rule out the bite.
    other->setSize(0.1f);
    EXPECT_FALSE(shrimp->canEat(other.get()));
    shrimp->chooseBehaviour();
    EXPECT_EQ(shrimp->state(), AIFishState::Wander);
    // The only change between the two choices is the school, so it alone accounts for the new
    // state.
    pond.newSchool(*shrimp);
    shrimp->chooseBehaviour();
    EXPECT_EQ(shrimp->state(), AIFishState::School);
}

TEST(SoldierFish, SchoolsWhenItCanElseWandersForADrawBelow04)
{
    struct Case {
        // Taken over 32767 and compared with 0.4. The pair 13106 and 13107 lies right on either
        // side of it.
        int r;
        bool school;
        AIFishState state;
    };
    const Case cases[] = {
        { 13106, false, AIFishState::Wander }, // 0.39997
        { 13107, false, AIFishState::Cross }, // 0.40000
        { 0, true, AIFishState::School },
    };
    for (const Case& c : cases) {
        FishClassPond pond;
        pond.fishStrips();
        engine::RefPtr<SoldierFish> fish = pond.make<SoldierFish>("SoldierFish");
        pond.place(*fish, 100.0f, 100.0f);
        if (c.school) {
            pond.newSchool(*fish);
        }
        // Only the deciding draw is scripted, and it is the resulting state that is compared.
        scriptedDraws("chooseBehaviour", { c.r }, [&] { fish->chooseBehaviour(); });
        EXPECT_EQ(fish->state(), c.state) << c.r;
    }
}
