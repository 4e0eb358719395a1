#include "game/flow/BubbleJet.h"
#include "StageFixture.h"

#include "audio/SoundHandle.h"
#include "audio/SoundManager.h"
#include "engine/ui/ParticleSystem.h"
#include "support/StubEngine.h"
#include "support/TestPlayerFish.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// A fish with a box the test moves, which notes every drift it is given.
class JetFish : public TestPlayerFish {
public:
    explicit JetFish(const Rect& box) { m_box.setFromRect(box); }
    const CollisionRect& getCollisionRect() const override { return m_box; }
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

// A handle that remembers what it was told; `released` outlives it.
struct HandleLog {
    bool looping = false;
    bool playing = false;
    bool released = false;
};

class LoggedHandle : public SoundHandle {
public:
    explicit LoggedHandle(HandleLog& log)
        : m_log(log)
    {
    }
    bool play() override { return m_log.playing = true; }
    void pause() override { m_log.playing = false; }
    void stop() override { m_log.playing = false; }
    void rewind() override { }
    void release() override
    {
        m_log.playing = false;
        m_log.released = true;
        delete this;
    }
    void setPitch(float) override { }
    float getPitch() override { return 1.0f; }
    void setPan(float) override { }
    float getPan() override { return 0.0f; }
    void setVolume(float) override { }
    float getVolume() override { return 1.0f; }
    void setLooping(bool looping) override { m_log.looping = looping; }
    bool isLooping() override { return m_log.looping; }
    bool isPlaying() override { return m_log.playing; }
    void setFadeInTime(float) override { }
    void setFadeOutTime(float) override { }

private:
    HandleLog& m_log;
};

// The engine's sound system while it lives; notes the sounds loaded and
// logs each handle it makes.
class LoggedSound : public SoundManager {
public:
    explicit LoggedSound(Engine& engine)
        : m_engine(engine)
    {
        m_engine.setSoundSystem(this);
    }
    ~LoggedSound() override { m_engine.setSoundSystem(nullptr); }

    bool loadSound(const std::string& name, const std::string& file) override
    {
        loads.push_back(name + "=" + file);
        return true;
    }
    bool loadStreamingSound(const std::string&, const std::string&) override { return false; }
    int getSourceCount() override { return 0; }
    void unloadUnused() override { }
    void unloadSound(const std::string&) override { }
    SoundHandle* createHandle(const std::string&, bool, int) override
    {
        handles.push_back(std::make_unique<HandleLog>());
        return new LoggedHandle(*handles.back());
    }
    void setMasterVolume(float) override { }
    float getMasterVolume() override { return 1.0f; }
    void stopAll() override { }
    void updateAll(int) override { }
    void dumpSources() override { }
    void dumpHandles() override { }

    std::vector<std::string> loads;
    std::vector<std::unique_ptr<HandleLog>> handles;

private:
    Engine& m_engine;
};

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
    jet->activate();
    return jet;
}

void step(BubbleJet& jet, float dt = 0.1f)
{
    UpdateContext context;
    context.dt = dt;
    jet.update(context);
}

std::string text(const Rect& r)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g,%g,%g,%g", r.left, r.top, r.right, r.bottom);
    return buffer;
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
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        step(*jet);
        EXPECT_EQ(jet->phase(), frames[i].phase) << "frame " << i;
        EXPECT_NEAR(jet->zone().getRect().top, frames[i].top, 0.01f) << "frame " << i;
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
    for (int i = 0; i < 50; ++i)
        step(*jet, 0.01f);
    const Rect& zone = jet->zone().getRect();
    EXPECT_NEAR(zone.top, 250.0f, 1.0f);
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
    const Move moves[] = { { 9, &leaver, away }, { 11, &late, high }, { 12, &atStart, away } };
    bool goneOffered = true;
    for (int frame = 0; frame < 13; ++frame) {
        for (const Move& move : moves)
            if (move.frame == frame)
                move.fish->moveTo(move.box);
        step(*jet);
        if (frame == 9)
            goneOffered = false;
        for (JetFish* fish : { &atStart, &leaver, &late })
            jet->onFishOverlap(fish);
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
    step(*jet);
    EXPECT_EQ(jet->phase(), BubbleJetPhase::off);
}

TEST(BubbleJet, LoopsItsSoundWhileBlowingAndReleasesItWhenDestroyed)
{
    StubEngine engine;
    LoggedSound sound(engine);
    {
        engine::RefPtr<BubbleJet> silent = makeJet();
        EXPECT_TRUE(sound.handles.empty()) << "no sound named";
    }
    engine::RefPtr<BubbleJet> jet = makeJet("resources\\sounds\\jet.wav");
    EXPECT_EQ(
        sound.loads, (std::vector<std::string> { "resources\\sounds\\jet.wav=resources\\sounds\\jet.wav" }));
    ASSERT_EQ(sound.handles.size(), 1u);
    const HandleLog& handle = *sound.handles[0];
    EXPECT_FALSE(handle.playing);
    bool played = false;
    for (int frame = 0; frame < 15; ++frame) {
        step(*jet);
        played = played || handle.playing;
        EXPECT_EQ(handle.playing, jet->phase() != BubbleJetPhase::off) << "frame " << frame;
    }
    EXPECT_TRUE(played);
    EXPECT_TRUE(handle.looping);
    // Turned on again and dropped, as the stage's teardown drops its jets.
    while (!handle.playing)
        step(*jet);
    JetFish fish(Rect(110.0f, 450.0f, 120.0f, 460.0f));
    jet->onFishOverlap(&fish);
    jet = nullptr;
    EXPECT_TRUE(handle.released);
    EXPECT_FALSE(handle.playing);
    EXPECT_EQ(fish.drifts.size(), 1u) << "a caught fish is left alone";
}

TEST(BubbleJet, WithoutASoundSystemItStillPushes)
{
    StubEngine engine;
    engine::RefPtr<BubbleJet> jet = makeJet("resources\\sounds\\jet.wav");
    JetFish fish(Rect(110.0f, 450.0f, 120.0f, 460.0f));
    step(*jet);
    jet->onFishOverlap(&fish);
    EXPECT_EQ(fish.drifts.size(), 1u);
}

TEST(BubbleJet, OnItsStageItRestsUnderThePauseAndFallsSilentAtTeardown)
{
    StageFixture f;
    LoggedSound sound(f.engine);
    engine::RefPtr<BubbleJet> jet = makeJet("resources\\sounds\\jet.wav");
    f.stage->addBubbleJet(jet.get());
    f.build(StageType::normal);
    const HandleLog& handle = *sound.handles.at(0);
    UpdateContext frame = frameOf(0.1f);
    while (jet->phase() != BubbleJetPhase::on)
        f.stage->update(frame);
    ASSERT_TRUE(handle.playing);
    f.stage->pause();
    for (int i = 0; i < 20; ++i)
        f.stage->update(frame);
    EXPECT_EQ(jet->phase(), BubbleJetPhase::on) << "not updated while paused";
    EXPECT_TRUE(handle.playing) << "its sound loops on under the pause";
    // The stage's own hold is the last one at teardown.
    jet = nullptr;
    f.stage->teardown();
    EXPECT_TRUE(handle.released);
    EXPECT_FALSE(handle.playing);
}
