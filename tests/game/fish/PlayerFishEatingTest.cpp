// The player's swallows: the bite sound's level, the chomp splat's chances,
// growth and queued points per victim, the score drip, the combo, and growth
// through the size levels with its animation.
#include "PlayerPond.h"
#include "support/ScriptedDraws.h"

#include "game/fish/kinds/Oyster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A computer fish of the given class, size and food value, in play at the
// player's head.
engine::RefPtr<StripFish> victim(
    PlayerPond& pond, const std::string& className, float size, float foodValue = 10.0f)
{
    // The position is where the player's head stands at this moment, so a test has to place the
    // player with swimAt before it makes a victim; a player moved afterwards leaves the victim
    // behind.
    const Vec2 head = pond.player->getHeadPoint();
    engine::RefPtr<StripFish> fish = pond.add(40, 26, StripCounts {}, size, head.x, head.y);
    fish->setClassName(className);
    fish->setFoodValue(foodValue);
    return fish;
}

// Swallows the victims at once with the draws given for the chomp splat.
void swallow(PlayerPond& pond, const std::vector<FishBase*>& victims, const std::vector<int>& draws)
{
    // The victims are queued directly instead of through eatFish, which refuses a fish the mouth
    // does not meet and adds a combo point for one it takes. A test can so swallow any number
    // without touching the combo.
    for (FishBase* v : victims)
        pond.player->queueVictim(v);
    // The lambda holds nothing but the finish of the swallow, so the scripted draws are spent
    // there and not on making or queueing the victims.
    EXPECT_EQ(scriptedDraws("eatFishFinish", draws, [&] { pond.player->eatFishFinish(); }), "");
}

// Each entry gives the fish's size, its drawn scale and the growth points that open the level, in
// rising order of points. With 250 points the player stands at index 2, with size 3 and scale 1.4.
const std::vector<SizeLevel> threeLevels
    = { SizeLevel { 1.0f, 1.0f, 0 }, SizeLevel { 2.0f, 1.2f, 100 }, SizeLevel { 3.0f, 1.4f, 200 } };

} // namespace

// The sound's number is one more than the count of levels under the player's own whose size is
// strictly less than the victim's. At index 2 those are the sizes 1 and 2: a fish of 1.5 passes
// one and gives bite2, one of 2.5 passes both and gives bite3. A fish of 3.5 gives bite3 as well,
// since the player's own level of size 3 is not counted.
TEST(PlayerSwallow, TheBiteSoundCountsTheLevelsBelowTheFishThatAreSmallerThanIt)
{
    struct Case {
        float size;
        const char* sound;
    };
    // A fish as large as a level is not above it.
    const Case cases[] = { { 2.5f, "bite3" }, { 1.5f, "bite2" }, { 0.5f, "bite1" }, { 3.5f, "bite3" },
        { 2.0f, "bite2" }, { 1.0f, "bite1" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        PlayerPond pond(threeLevels);
        pond.swimAt(320.0f, 240.0f);
        // 250 points lie past both thresholds, 100 and 200, so checkGrow takes the fish to the
        // last level. The cases rest on that index, hence the assertion.
        pond.player->setGrowthPoints(250.0f);
        pond.player->checkGrow();
        ASSERT_EQ(pond.player->levelIndex(), 2);
        // Growing to a larger scale plays playerGrow; it is cleared so that the last name in the
        // list can only come from the swallow.
        pond.game.sounds.clear();
        // The reference held here keeps the fish readable after the swallow has taken it out of
        // play.
        engine::RefPtr<StripFish> fish = victim(pond, "BrineShrimp", c.size);
        // A size above two levels: the chomp splat shows whatever r is.
        swallow(pond, { fish.get() }, { 0, 0, 0 });
        EXPECT_EQ(pond.game.soundNames().back(), c.sound);
        EXPECT_FALSE(fish->isInPlay());
    }
}

// The kind counts the levels smaller than the biggest victim, and here the top level counts too:
// 1.5 passes one level and gives kind 1, 3.5 passes all three and gives kind 3. For a single bite
// r decides: kind 0 shows at 0.488 but not at 0.519, kind 1 at 0.610 but not at 0.671, and kinds 2
// and 3 even at the highest draw.
TEST(PlayerSwallow, TheChompSplatsChancesByHowManyLevelsTheBiggestVictimOutsizes)
{
    // Levels of size 1, 2 and 3. Draws: x, y, then r; 16000 gives r 0.488,
    // 17000 0.519, 20000 0.610 and 22000 0.671.
    struct Case {
        float size;
        // The number of victims swallowed together in one finish, not one after the other.
        int bites;
        int rDraw;
        int kind; // -1: no splat
    };
    const Case cases[] = {
        { 0.5f, 1, 16000, 0 },
        { 0.5f, 1, 17000, -1 },
        { 0.5f, 3, 32767, 0 }, // three bites always show
        { 1.5f, 1, 20000, 1 },
        { 1.5f, 1, 22000, -1 },
        { 1.5f, 3, 32767, 1 },
        { 2.5f, 1, 32767, 2 },
        { 3.5f, 1, 32767, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " x" << c.bites << ", r draw " << c.rDraw);
        PlayerPond pond(threeLevels);
        pond.swimAt(320.0f, 240.0f);
        // The first vector owns the fish and the second hands plain pointers to the queue, so the
        // owners have to live until the swallow is done.
        std::vector<engine::RefPtr<StripFish>> fish;
        std::vector<FishBase*> victims;
        for (int i = 0; i < c.bites; ++i) {
            fish.push_back(victim(pond, "BrineShrimp", c.size));
            victims.push_back(fish.back().get());
        }
        // Read before the swallow, so that the expected place does not depend on anything the
        // swallow does to the player.
        const Vec2 head = pond.player->getHeadPoint();
        // x -15, y -(-15); at rest x takes 15 more off.
        swallow(pond, victims, { 0, 0, c.rDraw });
        if (c.kind < 0) {
            EXPECT_TRUE(pond.stage.chompSplats.empty());
            continue;
        }
        // Three victims swallowed together still make one splat. The assertion also guards the
        // reads of the first element below.
        ASSERT_EQ(pond.stage.chompSplats.size(), 1u);
        EXPECT_EQ(pond.stage.chompSplats[0].kind, c.kind);
        EXPECT_FLOAT_EQ(pond.stage.chompSplats[0].x, head.x - 30.0f);
        EXPECT_FLOAT_EQ(pond.stage.chompSplats[0].y, head.y + 15.0f);
    }
    // Moving right, x gains 1 instead; x is drawn first (32767: 15 + 1), then
    // y (0: -(-15)).
    PlayerPond pond(threeLevels);
    pond.swimAt(320.0f, 240.0f);
    pond.player->setVelocity(Vec2(10.0f, 0.0f));
    // At 3.5 the victim passes every level, so the splat shows whatever r is and only its place is
    // in question.
    engine::RefPtr<StripFish> fish = victim(pond, "BrineShrimp", 3.5f);
    const Vec2 head = pond.player->getHeadPoint();
    swallow(pond, { fish.get() }, { 32767, 0, 0 });
    ASSERT_EQ(pond.stage.chompSplats.size(), 1u);
    EXPECT_FLOAT_EQ(pond.stage.chompSplats[0].x, head.x + 16.0f);
    EXPECT_FLOAT_EQ(pond.stage.chompSplats[0].y, head.y + 15.0f);
}

// Queued points take both doublings, growth only one: a food value of 100 grows the fish by 200
// and queues 400. A value of 0 queues nothing at all, and a negative one lowers the score but not
// the growth. The golden minnow grows the fish to the next threshold, 1000, whatever its food
// value, and the 2X and life bubbles give neither growth nor points. The star adds its 3 seconds
// only in a time attack. Points beyond the int range are held at 2147483647.
TEST(PlayerSwallow, GrowthAndQueuedPointsByVictim)
{
    struct Case {
        const char* className;
        float foodValue;
        StageType type;
        float growth;
        std::vector<int> queued;
        std::vector<std::string> splats;
        std::vector<float> timeBonuses;
    };
    // At combo level 2 with the 2X bonus running; thresholds 0, 1000, 2000.
    const Case cases[] = {
        { "BrineShrimp", 100.0f, StageType::normal, 200.0f, { 400 }, {}, {} },
        { "BrineShrimp", 0.0f, StageType::normal, 0.0f, {}, {}, {} },
        { "BrineShrimp", -10.0f, StageType::normal, 0.0f, { -40 }, {}, {} },
        { "GoldenMinnow", 10.0f, StageType::normal, 1000.0f, { 40 }, { "Golden Minnow!" }, {} },
        { "BonusBubbleStar", 10.0f, StageType::timeAttack, 20.0f, { 40 }, {}, { 3.0f } },
        { "BonusBubbleStar", 10.0f, StageType::normal, 20.0f, { 40 }, {}, {} },
        { "BonusBubble2X", 100.0f, StageType::normal, 0.0f, {}, { "2X Bonus!" }, {} },
        { "BonusBubbleFreeLife", 100.0f, StageType::normal, 0.0f, {}, { "Extra Life!" }, {} },
        { "BrineShrimp", 1e30f, StageType::normal, 2e30f, { 2147483647 }, {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.className << " " << c.foodValue);
        PlayerPond pond(
            { SizeLevel { 0.5f, 1.0f, 0 }, SizeLevel { 1.0f, 1.2f, 1000 }, SizeLevel { 2.0f, 1.4f, 2000 } });
        pond.stage.setStageType(c.type);
        pond.swimAt(320.0f, 240.0f);
        // Starting from 0 makes the points read afterwards equal to the growth gained.
        pond.player->setGrowthPoints(0.0f);
        pond.player->setPointsMultiplier(2.0f);
        pond.player->setComboLevel(2);
        engine::RefPtr<StripFish> fish = victim(pond, c.className, 0.2f, c.foodValue);
        // Called directly and with no frame run after it, so the queue can be read before any of
        // its points are given out.
        pond.player->onAteFish(fish.get());
        EXPECT_FLOAT_EQ(pond.player->getGrowthPoints(), c.growth);
        EXPECT_EQ(pond.player->scoreQueue(), c.queued);
        EXPECT_EQ(pond.stage.bonusSplats, c.splats);
        EXPECT_EQ(pond.stage.timeBonuses, c.timeBonuses);
    }
}

TEST(PlayerScore, QueuedPointsShowOneSplatEveryTwentiethAndCountWhenEachEnds)
{
    // Without a combo or a bonus each queued value equals the food value, so the splats can be
    // told apart by their numbers.
    PlayerPond pond;
    pond.swimAt(320.0f, 240.0f);
    pond.game.score = 0;
    std::vector<engine::RefPtr<StripFish>> fish;
    std::vector<FishBase*> victims;
    for (float value : { 10.0f, 20.0f, 30.0f, 40.0f }) {
        fish.push_back(victim(pond, "BrineShrimp", 0.2f, value));
        victims.push_back(fish.back().get());
    }
    swallow(pond, victims, { 0, 0, 0 });
    pond.frames(1, 0.01f);
    EXPECT_EQ(pond.stage.scoreSplats, (std::vector<float> { 10.0f }));
    EXPECT_EQ(pond.game.score, 0) << "nothing counts before its splat ends";
    // The first splat has started a wait of 0.05 s; four frames of 0.01 s make 0.04 and bring no
    // other.
    pond.frames(4, 0.01f);
    EXPECT_EQ(pond.stage.scoreSplats.size(), 1u);
    // 0.04 + 0.011 is 0.051 s, just past the wait, so the second value comes out in this frame.
    pond.frames(1, 0.011f);
    EXPECT_EQ(pond.stage.scoreSplats, (std::vector<float> { 10.0f, 20.0f }));
    // Ending the splats is what pays their points into the score: 10 + 20 are counted, while 30
    // and 40 still wait in the queue.
    pond.stage.endScoreSplats();
    EXPECT_EQ(pond.game.score, 30);
    // 0.2 s is ample for the two values left at one every 0.05 s.
    pond.frames(20, 0.01f);
    EXPECT_EQ(pond.stage.scoreSplats, (std::vector<float> { 10.0f, 20.0f, 30.0f, 40.0f }));
    pond.stage.endScoreSplats();
    EXPECT_EQ(pond.game.score, 100);
    // A bite counts at once, without a splat.
    pond.player->bite(7);
    EXPECT_EQ(pond.game.score, 107);
    EXPECT_EQ(pond.game.soundNames().back(), "bite1");
}

TEST(PlayerCombo, TheSeventhAndFourteenthQuickBitesRaiseTheLevelAndTheCountStopsAt14)
{
    PlayerPond pond;
    pond.swimAt(320.0f, 240.0f);
    for (int i = 1; i <= 15; ++i) {
        SCOPED_TRACE(i);
        pond.player->addCombo(1);
        EXPECT_EQ(pond.player->getComboCount(), std::min(i, 14));
        // A bite gives 1.1 s to the next one. The bites that reach 7 and 14 give half as much
        // again, 1.65 s, and so does a bite made while the count is held at 14.
        EXPECT_FLOAT_EQ(pond.player->comboTimer(), i == 7 || i >= 14 ? 1.65f : 1.1f);
        EXPECT_EQ(pond.player->comboLevel(), i < 7 ? 1 : i < 14 ? 2 : 3);
    }
    // Two sounds belong to each rise of the level. The fifteenth bite adds none, since the count
    // does not reach 14 a second time.
    EXPECT_EQ(pond.game.soundNames(),
        (std::vector<std::string> { "zorvinVox", "zorvinChime", "doubleZorvinVox", "zorvinChime" }));
    EXPECT_EQ(pond.stage.count("showZorvinSplat"), 1);
    EXPECT_EQ(pond.stage.count("showDoubleZorvinSplat"), 1);
}

// Above 7 the steps follow each other after a quarter of the combo time, 1.1 / 4 = 0.275 s, and
// below 7 after a third, 0.367 s. On arriving at 7 and at 0 the wait is 1.4 times the combo time,
// 1.54 s.
TEST(PlayerCombo, WhenTheBitingStopsTheCountFallsStepByStep)
{
    struct Case {
        int count;
        int after;
        float timer; // of the 1.1 s combo time
    };
    const Case cases[] = {
        { 14, 13, 0.275f },
        { 9, 8, 0.275f },
        { 8, 7, 1.54f }, // a pause at 7
        { 7, 6, 0.36666667f },
        { 1, 0, 1.54f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        PlayerPond pond;
        pond.swimAt(320.0f, 240.0f);
        // 0.01 s are left and the frame lasts 0.02, so the timer runs out exactly once. The 0.01 s
        // too many are not taken off the new timer, which is why the table holds its full length.
        pond.player->setCombo(c.count, 0.01f);
        pond.frames(1, 0.02f);
        EXPECT_EQ(pond.player->getComboCount(), c.after);
        EXPECT_FLOAT_EQ(pond.player->comboTimer(), c.timer);
        // The division is between whole numbers: 13 / 7 + 1 and 7 / 7 + 1 are level 2, 6 / 7 + 1
        // is level 1.
        EXPECT_EQ(pond.player->updateComboLevel(), c.after / 7 + 1);
    }
    // At 0 the timer runs out once more and then rests below 0.
    PlayerPond pond;
    pond.swimAt(320.0f, 240.0f);
    pond.player->setCombo(0, 0.01f);
    // The first frame takes the timer from 0.01 to -0.01, and the two after it take nothing more
    // off.
    pond.frames(3, 0.02f);
    EXPECT_EQ(pond.player->getComboCount(), 0);
    EXPECT_FLOAT_EQ(pond.player->comboTimer(), -0.01f);
}

TEST(PlayerGrowth, LevelsPassedAtOnceGrowToTheHighestFromTheOneBelowIt)
{
    PlayerPond pond(threeLevels);
    pond.swimAt(320.0f, 240.0f);
    // 250 points pass the thresholds 100 and 200 in one step. The animation starts from index 1,
    // not from the level the fish had, and one level-up is shown, not two.
    pond.player->bite(250);
    EXPECT_EQ(pond.player->levelIndex(), 2);
    EXPECT_EQ(pond.player->getState(), PlayerFishState::Grow);
    EXPECT_EQ(pond.player->growLevel(), 2);
    EXPECT_EQ(pond.player->growFromLevel(), 1);
    // The size counts from the moment of growing, while the drawn scale is still on its way there.
    EXPECT_FLOAT_EQ(pond.player->getSize(), 3.0f);
    EXPECT_EQ(pond.stage.count("showLevelUp"), 1);
    EXPECT_EQ(pond.stage.count("onPlayerFullyGrown"), 1);
    EXPECT_EQ(pond.game.soundNames(), (std::vector<std::string> { "bite1", "playerGrow" }));
    // Fully grown once: later swallows at the last level say nothing more.
    pond.frames(10);
    pond.player->bite(10);
    EXPECT_EQ(pond.stage.count("onPlayerFullyGrown"), 1);
    EXPECT_EQ(pond.stage.toolTips, std::vector<ToolTipType> { ToolTipType::playerGrow });
    // A respawn keeps the level, not the progress within it.
    pond.player->respawn();
    // The points go back to the level's threshold of 200 plus 1, so the next checks still find the
    // fish at that level.
    EXPECT_FLOAT_EQ(pond.player->getGrowthPoints(), 201.0f);
    EXPECT_FLOAT_EQ(pond.player->fishScale(), 1.4f);
}

TEST(PlayerGrowth, TheGrowAnimationOvershootsAndSettlesInAFifthOfASecond)
{
    // From scale 10 to 12: 10 + (sin(2.356 t) + 0.293) x 2.
    PlayerPond pond({ SizeLevel { 0.5f, 10.0f, 0 }, SizeLevel { 1.0f, 12.0f, 100 } });
    pond.swimAt(320.0f, 240.0f);
    // Exactly 100 points are enough: a threshold is reached by meeting it.
    pond.player->bite(100);
    ASSERT_EQ(pond.player->getState(), PlayerFishState::Grow);
    // In the formula t runs from 0 to 1 over 0.2 s. At t = 0 it gives 10 + 0.293 x 2 = 10.586, at
    // a third 10 + (0.707 + 0.293) x 2 = 12, at two thirds 10 + 1.293 x 2 = 12.586.
    const float expected[] = { 10.586f, 12.000f, 12.586f };
    for (float s : expected) {
        // A step of no length sets the scale for the time reached so far; the second call then
        // moves on by a third of the animation.
        UpdateContext context = frameOf(0.0f);
        pond.player->updateGrow(context);
        EXPECT_NEAR(pond.player->fishScale(), s, 0.01f);
        // The y scale is compared because the sign of x carries the facing.
        EXPECT_NEAR(pond.player->getScale().y, s, 0.01f);
        context.dt = 0.2f / 3.0f;
        pond.player->updateGrow(context);
    }
    // The three thirds have used up the 0.2 s, so this frame puts the scale on the level's exact
    // value and returns the fish to swimming.
    pond.frames(1);
    EXPECT_FLOAT_EQ(pond.player->fishScale(), 12.0f);
    EXPECT_EQ(pond.player->getState(), PlayerFishState::Swim);
}

TEST(PlayerGrowth, TheGoldenMinnowLandsOnTheNextThresholdAndProgressReadsTheLevels)
{
    PlayerPond pond(
        { SizeLevel { 0.5f, 1.0f, 0 }, SizeLevel { 1.0f, 1.2f, 400 }, SizeLevel { 2.0f, 1.4f, 9999 } });
    pond.swimAt(320.0f, 240.0f);
    pond.player->setGrowthPoints(150.0f);
    EXPECT_FLOAT_EQ(pond.player->getLevelProgress(), 150.0f / 400.0f);
    EXPECT_FLOAT_EQ(pond.player->getPointsToNextLevel(), 250.0f);
    engine::RefPtr<StripFish> minnow = victim(pond, "GoldenMinnow", 0.2f, 10.0f);
    swallow(pond, { minnow.get() }, { 0, 0, 0 });
    // The growth goes from 150 to 400, the threshold itself, and not to 150 plus the food value.
    // That is enough to reach the level.
    EXPECT_FLOAT_EQ(pond.player->getGrowthPoints(), 400.0f);
    EXPECT_EQ(pond.player->getState(), PlayerFishState::Grow);
    EXPECT_EQ(pond.player->levelIndex(), 1);
    pond.player->setGrowthPoints(5000.0f);
    // (5000 - 400) / (9999 - 400)
    EXPECT_FLOAT_EQ(pond.player->getLevelProgress(), 4600.0f / 9599.0f);
    // 5000 + 5000 passes 9999, so the fish reaches the last level, where no next threshold exists:
    // progress reads as full and the points to go as 0.
    pond.player->bite(5000);
    pond.frames(10);
    EXPECT_FLOAT_EQ(pond.player->getLevelProgress(), 1.0f);
    EXPECT_FLOAT_EQ(pond.player->getPointsToNextLevel(), 0.0f);

    // A last threshold of 9999 is an ordinary step here, measured from 0 like any other.
    PlayerPond wide({ SizeLevel { 0.5f, 1.0f, 0 }, SizeLevel { 1.0f, 1.2f, 9999 } });
    wide.swimAt(320.0f, 240.0f);
    wide.player->setGrowthPoints(5000.0f);
    EXPECT_FLOAT_EQ(wide.player->getLevelProgress(), 5000.0f / 9999.0f);
    // A step of more than 999998 points shows no progress.
    for (int step : { 999998, 999999 }) {
        SCOPED_TRACE(step);
        PlayerPond far({ SizeLevel { 0.5f, 1.0f, 0 }, SizeLevel { 1.0f, 1.2f, step } });
        far.swimAt(320.0f, 240.0f);
        far.player->setGrowthPoints(5000.0f);
        EXPECT_FLOAT_EQ(far.player->getLevelProgress(), step == 999998 ? 5000.0f / 999998.0f : 0.0f);
    }
}

TEST(PlayerGrowth, ALevelOfTheSameScaleGrowsQuietlyAndASmallerOneShrinksAtOnce)
{
    // The middle level doubles the size but keeps the scale; the last one lessens both. It is the
    // scale, not the size, that decides between a level-up shown, a quiet growth and a change at
    // once.
    PlayerPond pond(
        { SizeLevel { 0.5f, 1.0f, 0 }, SizeLevel { 1.0f, 1.0f, 100 }, SizeLevel { 0.8f, 0.9f, 200 } });
    pond.swimAt(320.0f, 240.0f);
    pond.player->bite(100);
    ASSERT_EQ(pond.player->levelIndex(), 1);
    EXPECT_EQ(pond.player->getState(), PlayerFishState::Grow);
    EXPECT_FLOAT_EQ(pond.player->getSize(), 1.0f);
    EXPECT_EQ(pond.stage.count("showLevelUp"), 0);
    EXPECT_EQ(pond.game.soundNames(), std::vector<std::string> { "bite1" });
    // A quiet growth still passes through the Grow state, so it has to run out before the next
    // bite is tried.
    pond.frames(10);
    ASSERT_EQ(pond.player->getState(), PlayerFishState::Swim);

    pond.player->bite(100);
    EXPECT_EQ(pond.player->levelIndex(), 2);
    EXPECT_EQ(pond.player->getState(), PlayerFishState::Swim);
    EXPECT_FLOAT_EQ(pond.player->getSize(), 0.8f);
    EXPECT_FLOAT_EQ(pond.player->fishScale(), 0.9f);
    EXPECT_FLOAT_EQ(pond.player->getScale().y, 0.9f);
    EXPECT_EQ(pond.stage.count("showLevelUp"), 0);
    // Being fully grown means having reached the last level, even one smaller than the level
    // before it.
    EXPECT_EQ(pond.stage.count("onPlayerFullyGrown"), 1);
}

TEST(PlayerBite, TheMouthMustMeetTheVictimAndAtMostFiveAreHeld)
{
    PlayerPond pond;
    pond.swimAt(320.0f, 240.0f);
    // Far from the head at (320, 240), so the mouth does not meet it: eatFish neither holds the
    // fish nor counts it for the combo.
    engine::RefPtr<StripFish> far = pond.add(40, 26, StripCounts {}, 0.2f, 100.0f, 100.0f);
    pond.player->eatFish(far.get());
    EXPECT_TRUE(pond.player->victims().empty());
    EXPECT_EQ(pond.player->getComboCount(), 0);

    std::vector<engine::RefPtr<StripFish>> fish;
    for (int i = 0; i < 6; ++i) {
        fish.push_back(victim(pond, "BrineShrimp", 0.2f));
        pond.player->eatFish(fish.back().get());
    }
    EXPECT_EQ(pond.player->victims().size(), 5u);
    EXPECT_EQ(pond.player->getComboCount(), 5) << "the refused bite gives no combo point";
    EXPECT_TRUE(fish[0]->isBeingEaten());
    EXPECT_EQ(pond.player->animState(), FishAnimState::eat);
    // A dead player's mouth takes nothing, though the fish lies right at the head.
    pond.player->setState(PlayerFishState::Dead);
    engine::RefPtr<StripFish> late = victim(pond, "BrineShrimp", 0.2f);
    pond.player->eatFish(late.get());
    EXPECT_FALSE(late->isBeingEaten());
}

// An oyster draws the kind of its pearl when it enters play, and eating it reads that kind. With a
// food value of 100 the plain pearl gives 100, the black one 500, and the third kind a life in
// place of growth and points.
TEST(PlayerSwallow, AnOystersPearlGivesALifeOrGrowthByItsKind)
{
    struct Case {
        int draw; // of the pearl's kind, after the rest's
        float growth;
        std::vector<int> queued;
        std::vector<std::string> splats;
        std::vector<std::string> sounds;
        int lives;
    };
    const Case cases[] = {
        { 0, 0.0f, {}, { "Extra Life!" }, { "oysterPearl", "extraLife" }, 4 },
        { 2000, 500.0f, { 500 }, { "Black Pearl!" }, { "oysterPearl" }, 3 },
        { 5000, 100.0f, { 100 }, {}, { "oysterPearl" }, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        PlayerPond pond;
        pond.swimAt(320.0f, 240.0f);
        pond.player->setGrowthPoints(0.0f);
        engine::RefPtr<Oyster> oyster = new Oyster();
        oyster->setFoodValue(100.0f);
        // This has to come before the eating, as the pearl's kind is drawn in it. The first draw
        // serves the oyster's rest, the second the pearl.
        EXPECT_EQ(scriptedDraws("AddToPlay", { 0, c.draw }, [&] { oyster->AddToPlay(); }), "");
        oyster->setClassName("Oyster");
        // Entering play may have left sounds in the list; the ones compared below belong to the
        // eating alone.
        pond.game.sounds.clear();
        pond.player->onAteFish(oyster.get());
        EXPECT_FLOAT_EQ(pond.player->getGrowthPoints(), c.growth);
        EXPECT_EQ(pond.player->scoreQueue(), c.queued);
        EXPECT_EQ(pond.stage.bonusSplats, c.splats);
        EXPECT_EQ(pond.game.soundNames(), c.sounds);
        EXPECT_EQ(pond.game.livesLeft, c.lives);
    }
}
