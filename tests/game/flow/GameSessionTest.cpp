/*
 * Checks the rules for a game's running totals in GameSession: score, lives, the next extra-life
 * threshold, continues and banked time. The tests drive a session through its public calls and
 * watch two fakes, a stage that records bonus splats and game services that record sounds. Normal
 * and timed mode treat lives and continues differently, so some tests switch between them on one
 * session.
 */
#include "game/flow/GameSession.h"

#include "support/FakeGameServices.h"
#include "support/FakeStage.h"

#include <gtest/gtest.h>

namespace {

// The session takes no arguments, yet its splats and sounds land in the fakes, so they are
// declared before it and outlive it.
class Session : public ::testing::Test {
protected:
    FakeStage stage;
    FakeGameServices game { &stage };
    GameSession session;
};

TEST_F(Session, ResetStartsAGameAndKeepsTheMode)
{
    session.setMode(GameMode::timed);
    session.addScore(500);
    session.addLives(4);
    session.addTime(12.5f);
    session.reset();
    EXPECT_EQ(session.lives(), 3);
    EXPECT_EQ(session.score(), 0);
    EXPECT_EQ(session.nextExtraLife(), 6000);
    EXPECT_EQ(session.time(), 0.0f);
    EXPECT_EQ(session.mode(), GameMode::timed);
    // Continues read 0 in timed mode, so the 2 can only be seen after switching back.
    session.setMode(GameMode::normal);
    EXPECT_EQ(session.continuesLeft(), 2);
}

TEST_F(Session, ExtraLivesComeAboveEachThreshold)
{
    const struct {
        int start;
        int gain;
        bool life;
        int nextThreshold;
    } cases[] = {
        { 5990, 10, false, 6000 }, // reaching it is not enough
        { 5990, 11, true, 12000 },
        { 11000, 1500, true, 24000 }, // 12500 is past 12000: steps of 12000 from here
        { 23000, 13000, true, 36000 }, // 36000 is not above 36000
        { 0, 30000, true, 18000 }, // one life however far the gain goes
        { 100, -500, false, 6000 }, // and a score below 0 is 0
    };
    for (const auto& c : cases) {
        session.reset();
        // Walk the thresholds up to the start as steady scoring would.
        while (session.score() < c.start)
            session.addScore(std::min(1000, c.start - session.score()));
        // Taken after the walk, which earns lives of its own: reaching 11000 passes 6000, and
        // reaching 23000 passes 12000 too.
        const int lives = session.lives();
        const std::size_t splats = stage.bonusSplats.size();
        EXPECT_EQ(session.addScore(c.gain), c.life) << c.start << " + " << c.gain;
        EXPECT_EQ(session.score(), std::max(0, c.start + c.gain));
        EXPECT_EQ(session.lives(), lives + (c.life ? 1 : 0));
        EXPECT_EQ(session.nextExtraLife(), c.nextThreshold) << c.start << " + " << c.gain;
        ASSERT_EQ(stage.bonusSplats.size(), splats + (c.life ? 1 : 0));
    }
    EXPECT_EQ(stage.bonusSplats.back(), "Extra Life!");
    // Calling back() on an empty list is undefined, so the test stops here if nothing was played.
    ASSERT_FALSE(game.sounds.empty());
    EXPECT_EQ(game.soundNames().back(), "extraLife");
}

TEST_F(Session, TheStepFollowsTheScoreAfterTheAdd)
{
    // From 5000, 8000 points give one life and the step of a score of 13000,
    // so the next threshold is 18000, not 12000: the life for passing 12000
    // never comes.
    session.addScore(5000);
    EXPECT_TRUE(session.addScore(8000));
    EXPECT_EQ(session.nextExtraLife(), 18000);
    EXPECT_FALSE(session.addScore(1));
    EXPECT_EQ(session.lives(), 4);
}

TEST_F(Session, TimedModeGivesNoLivesLosesNoneAndHasNoContinues)
{
    session.setMode(GameMode::timed);
    // In normal mode 7000 would pass the first threshold of 6000.
    EXPECT_FALSE(session.addScore(7000));
    EXPECT_EQ(session.score(), 7000);
    session.loseLife();
    EXPECT_EQ(session.lives(), 3);
    EXPECT_EQ(session.continuesLeft(), 0);
    EXPECT_TRUE(stage.bonusSplats.empty());
    EXPECT_TRUE(game.sounds.empty());

    session.setMode(GameMode::normal);
    session.loseLife();
    session.loseLife();
    EXPECT_EQ(session.lives(), 1);
    // Fills the lives up to 3 again and uses one of the two continues.
    session.useContinue();
    EXPECT_EQ(session.lives(), 3);
    EXPECT_EQ(session.continuesLeft(), 1);
}

TEST_F(Session, TimeIsBankedAndSet)
{
    session.addTime(30.0f);
    session.addTime(4.5f);
    EXPECT_EQ(session.time(), 34.5f);
    session.setTime(0.0f);
    EXPECT_EQ(session.time(), 0.0f);
}

TEST(SessionWithoutStage, AnExtraLifeWithoutACurrentStageOnlyCounts)
{
    // Built without a stage, so the life is counted, 3 plus 1, with no stage to show a splat.
    FakeGameServices game;
    GameSession session;
    EXPECT_TRUE(session.addScore(6001));
    EXPECT_EQ(session.lives(), 4);
}

} // namespace
