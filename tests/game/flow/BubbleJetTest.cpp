/*
 * Drives a bubble jet frame by frame through its cycle of off, growing, on and stopping, and
 * checks its zone, effect, pushes and sound. Most tests build the jet with fixed times, step it by
 * hand and offer it fish through onFishOverlap, as a stage would; the last lets a real stage
 * update it. The fish record their pushes instead of moving, and a sound log shows what plays.
 * Order matters: a fish is offered after the frame's update, and a sound system must exist before
 * the jet that is to use it.
 */
#include "game/flow/stage/BubbleJet.h"
#include "StageFixture.h"

#include "engine/ui/ParticleSystem.h"
#include "engine/ui/UiDoubles.h"
#include "support/LoggedSound.h"
#include "support/StubEngine.h"
#include "support/TestPlayerFish.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* soundFile = "resources\\sounds\\jet.wav";

// A fish with a box the test moves, which notes every drift it is given.
class JetFish : public TestPlayerFish {
public:
    explicit JetFish(const Rect& box) { m_box.setFromRect(box); }
    const CollisionRect& getCollisionRect() const override { return m_box; }
    // The base class is not called, so a push moves nothing and the boxes stay where the test puts
    // them. The total returns to zero once each push has been matched by its opposite.
    void addDrift(const Vec2& v) override
    {
        drifts.push_back(v);
        total.add(v);
    }
    void moveTo(const Rect& box) { m_box.setFromRect(box); }

    std::vector<Vec2> drifts;
    Vec2 total;

private:
    CollisionRect m_box;
};

// Whether the last play or stop the sound log shows for the jet's sound is
// a play.
bool playing(const std::vector<std::string>& log)
{
    // Searched from the newest entry back; other entries, such as load or loop, are passed over,
    // and a log without a play gives false.
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
        if (*it == "play " + std::string(soundFile))
            return true;
        if (*it == "stop " + std::string(soundFile) || *it == "release " + std::string(soundFile))
            return false;
    }
    return false;
}

// A jet with fixed times, so that its cycle is known to the frame at
// dt = 0.1: off for 0.25 s, growing over 0.45 s, on for 0.25 s, stopping for
// 0.15 s. The zone grows upward from (100, 400, 140, 480) to (100, 100, 140,
// 480).
engine::RefPtr<BubbleJet> makeJet(const std::string& sound = "")
{
    engine::RefPtr<BubbleJet> jet = new BubbleJet;
    CollisionRect start;
    start.set(100.0f, 400.0f, 140.0f, 480.0f);
    CollisionRect end;
    end.set(100.0f, 100.0f, 140.0f, 480.0f);
    jet->setStartZone(start);
    jet->setEndZone(end);
    jet->setZoneGrowTime(0.45f);
    jet->setOffDelay(Vec2(0.25f, 0.25f));
    jet->setOnDuration(Vec2(0.25f, 0.25f));
    jet->setTurnOffWait(0.15f);
    jet->setForce(Vec2(0.0f, -50.0f));
    jet->setSound(sound);
    // Activated last, with its times and zones in place. A test that changes the off delay
    // afterwards activates the jet again.
    jet->activate();
    return jet;
}

void step(BubbleJet& jet, float dt = 0.1f)
{
    UpdateContext context;
    context.dt = dt;
    jet.update(context);
}

} // namespace

TEST(BubbleJet, RestsGrowsBlowsAndStopsOnItsTimes)
{
    StubEngine engine;
    engine::RefPtr<BubbleJet> jet = makeJet();
    ASSERT_NE(jet->effect(), nullptr);
    EXPECT_EQ(jet->effect()->getParent(), jet.get());
    using P = BubbleJetPhase;
    // The phase after each frame of 0.1 s, and the zone's top.
    const struct {
        P phase;
        float top;
    } frames[] = {
        { P::off, 400 },
        { P::off, 400 },
        { P::growing, 400 }, // turned on
        // 400 - 300 x (1 - left / 0.45), for 0.35, 0.25, 0.15 and 0.05 left
        { P::growing, 333.333f },
        { P::growing, 266.667f },
        { P::growing, 200 },
        { P::growing, 133.333f },
        // The frame that ends growing leaves the zone a frame short.
        { P::on, 133.333f },
        { P::on, 133.333f },
        { P::on, 133.333f },
        { P::stopping, 133.333f },
        { P::stopping, 133.333f },
        { P::off, 400 },
    };
    // Each phase starts with its full time, whatever the last one overran. Off runs out in the
    // third frame, at 0.3 s; growing then has 0.45 s left and ends five frames later, on lasts
    // three frames and stopping two.
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        step(*jet);
        EXPECT_EQ(jet->phase(), frames[i].phase) << "frame " << i;
        EXPECT_NEAR(jet->zone().getRect().top, frames[i].top, 0.01f) << "frame " << i;
        // The effect ends with on, while the zone keeps its reach through stopping.
        EXPECT_EQ(jet->effect()->isRunning(), frames[i].phase == P::growing || frames[i].phase == P::on)
            << "frame " << i;
    }
}

TEST(BubbleJet, AZoneGrowingOverASecondIsHalfwayAfterHalfOfIt)
{
    StubEngine engine;
    engine::RefPtr<BubbleJet> jet = makeJet();
    jet->setZoneGrowTime(1.0f);
    jet->setOffDelay(Vec2(0.0f, 0.0f));
    jet->activate();
    step(*jet, 0.01f); // turns on
    // 50 frames of 0.01 s are half the growth: 400 - 300 x 0.5 = 250. One frame moves the top by
    // 3, so the tolerance of 1 catches a frame too many or too few.
    for (int i = 0; i < 50; ++i)
        step(*jet, 0.01f);
    const Rect& zone = jet->zone().getRect();
    EXPECT_NEAR(zone.top, 250.0f, 1.0f);
    // The top is replaced by 0 to compare the other three sides exactly: they must not move.
    EXPECT_EQ(text(Rect(zone.left, 0.0f, zone.right, zone.bottom)), "100,0,140,480");
}

TEST(BubbleJet, EachFishsDriftsAddUpToNothingOverACycle)
{
    StubEngine engine;
    engine::RefPtr<BubbleJet> jet = makeJet();
    const Rect inStart(110.0f, 450.0f, 120.0f, 460.0f);
    const Rect high(110.0f, 150.0f, 120.0f, 160.0f);
    const Rect away(300.0f, 150.0f, 310.0f, 160.0f);
    JetFish atStart(inStart); // touches the start zone while the jet rests
    JetFish leaver(high); // swims out during on
    JetFish late(away); // swims in during stopping
    JetFish gone(high); // leaves play while caught
    struct Move {
        int frame;
        JetFish* fish;
        Rect box;
    };
    // Frame 9 is the last of on, 11 the last of stopping and 12 the first of off. The fish at the
    // start must leave by frame 12: the start zone catches even while the jet is off, and a new
    // push would spoil its sum.
    const Move moves[] = { { 9, &leaver, away }, { 11, &late, high }, { 12, &atStart, away } };
    bool goneOffered = true;
    for (int frame = 0; frame < 13; ++frame) {
        for (const Move& move : moves)
            if (move.frame == frame)
                move.fish->moveTo(move.box);
        step(*jet);
        if (frame == 9)
            goneOffered = false;
        // Offered wherever they are, so the jet has to compare the boxes itself. The high fish are
        // caught in frame 6, when the zone's top passes from 200 to 133.
        for (JetFish* fish : { &atStart, &leaver, &late })
            jet->onFishOverlap(fish);
        // Last offered in frame 8. Its release can then come from the jet's own update alone, when
        // the cycle ends in frame 12.
        if (goneOffered)
            jet->onFishOverlap(&gone);
        if (frame == 0) {
            EXPECT_EQ(atStart.drifts.size(), 1u) << "pushed while the jet is off";
        }
        if (frame == 9) {
            EXPECT_EQ(leaver.drifts.size(), 2u) << "released at once";
            EXPECT_EQ(gone.drifts.size(), 1u) << "still caught out of play";
        }
        if (frame == 11) {
            EXPECT_EQ(late.drifts.size(), 1u) << "caught while stopping";
        }
    }
    ASSERT_EQ(jet->phase(), BubbleJetPhase::off);
    for (JetFish* fish : { &atStart, &leaver, &late, &gone }) {
        // Exactly one push and its opposite. The first is the whole force of -50, not scaled by
        // the frame time.
        ASSERT_EQ(fish->drifts.size(), 2u);
        EXPECT_FLOAT_EQ(fish->drifts[0].y, -50.0f);
        EXPECT_FLOAT_EQ(fish->total.x, 0.0f);
        EXPECT_FLOAT_EQ(fish->total.y, 0.0f);
    }
}

TEST(BubbleJet, ZeroTurnOffWaitEndsThePushOneFrameAfterTheEffectStops)
{
    StubEngine engine;
    engine::RefPtr<BubbleJet> jet = makeJet();
    jet->setTurnOffWait(0.0f);
    while (jet->phase() != BubbleJetPhase::stopping)
        step(*jet);
    EXPECT_FALSE(jet->effect()->isRunning());
    // Even with no wait, stopping lasts until the next update.
    step(*jet);
    EXPECT_EQ(jet->phase(), BubbleJetPhase::off);
}

TEST(BubbleJet, LoopsItsSoundWhileBlowingAndReleasesItWhenDestroyed)
{
    StubEngine engine;
    std::vector<std::string> log;
    LoggedSoundSystem sound(log);
    {
        engine::RefPtr<BubbleJet> silent = makeJet();
        EXPECT_TRUE(log.empty()) << "no sound named";
    }
    engine::RefPtr<BubbleJet> jet = makeJet(soundFile);
    const std::string sfx = soundFile;
    // Loading happens while the jet is built; nothing plays or loops yet.
    EXPECT_EQ(log,
        (std::vector<std::string> {
            "load " + sfx + " from " + sfx, "handle " + sfx + " software category 0" }));
    bool played = false;
    for (int frame = 0; frame < 15; ++frame) {
        step(*jet);
        played = played || playing(log);
        // The sound outlasts the effect: it goes on through stopping and ends at off.
        EXPECT_EQ(playing(log), jet->phase() != BubbleJetPhase::off) << "frame " << frame;
    }
    EXPECT_TRUE(played);
    // The 15 frames end just before the second cycle turns on, so the loop is set once.
    EXPECT_EQ(std::count(log.begin(), log.end(), "loop " + sfx), 1);
    // Turned on again and dropped, as the stage's teardown drops its jets.
    while (!playing(log))
        step(*jet);
    JetFish fish(Rect(110.0f, 450.0f, 120.0f, 460.0f));
    jet->onFishOverlap(&fish);
    // This was the last hold, so the jet is destroyed here, in the middle of a push, while the
    // fish still lives. It gets no opposite push.
    jet = nullptr;
    EXPECT_EQ(log.back(), "release " + sfx);
    EXPECT_EQ(fish.drifts.size(), 1u) << "a caught fish is left alone";
}

TEST(BubbleJet, WithoutASoundSystemItStillPushes)
{
    StubEngine engine;
    engine::RefPtr<BubbleJet> jet = makeJet(soundFile);
    JetFish fish(Rect(110.0f, 450.0f, 120.0f, 460.0f));
    // After one frame the jet is still off, but the fish lies in the start zone.
    step(*jet);
    jet->onFishOverlap(&fish);
    EXPECT_EQ(fish.drifts.size(), 1u);
}

TEST(BubbleJet, OnItsStageItRestsUnderThePauseAndFallsSilentAtTeardown)
{
    StageFixture f;
    std::vector<std::string> log;
    LoggedSoundSystem sound(log);
    engine::RefPtr<BubbleJet> jet = makeJet(soundFile);
    f.stage->addBubbleJet(jet.get());
    f.build(StageType::normal);
    UpdateContext frame = frameOf(0.1f);
    while (jet->phase() != BubbleJetPhase::on)
        f.stage->update(frame);
    ASSERT_TRUE(playing(log));
    f.stage->pause();
    // 2 s, longer than a whole cycle: a jet still updated would be off by the end.
    for (int i = 0; i < 20; ++i)
        f.stage->update(frame);
    EXPECT_EQ(jet->phase(), BubbleJetPhase::on) << "not updated while paused";
    EXPECT_TRUE(playing(log)) << "its sound loops on under the pause";
    // The stage's own hold is the last one at teardown: the sound is
    // released before the unused sounds are unloaded.
    jet = nullptr;
    f.stage->teardown();
    // Stops the test here if the log is too short for the step back of two entries below.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()),
        (std::vector<std::string> { "release " + std::string(soundFile), "unload unused" }));
}
