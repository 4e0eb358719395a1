/*
 * Checks an effect bound to a host object: it stands at the host's position plus an offset, joins
 * a group of the stage that is current when it starts, and after a stop lets its living particles
 * run out. The tests call init, then start, then drive frames through the stage's root, so the
 * effect is updated through the scene that start put it into and not by a direct call. The host is
 * moved by hand between those steps.
 */
#include "engine/core/SceneDoubles.h"
#include "support/FakeGameServices.h"
#include "support/FakeStage.h"
#include "support/TempDir.h"

#include "engine/core/UpdateContext.h"
#include "engine/ui/ParticleStream.h"
#include "engine/ui/ParticleSystem.h"
#include "game/fish/AttachedFx.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An effect whose one stream emits 30 particles a second at its origin, each
// living 0.25 s, on a strip of one image; a host at (100, 50) on a fake stage
// that is the current one.
struct Attached : ::testing::Test {
    Attached()
    {
        dir.write("p0.png", "");
        file = dir.write("effect.xml",
            "<particleSystem><particleStream emitRate=\"30\" maxParticles=\"0\">"
            "<velocity startX=\"0\" startY=\"0\"/><position startX=\"0\" startY=\"0\"/>"
            "<particleLife lifeTime=\"0.25\"/><scale startScale=\"1\" constant=\"true\"/>"
            "<opacity startOp=\"1\" endOp=\"1\"/><resource path=\""
                + dir.path() + "/p\"/></particleStream></particleSystem>");
        host->setPosition(100.0f, 50.0f);
    }

    // One step of 0.1 s gives about three particles at 30 a second, and a particle's 0.25 s ends
    // during its third step.
    void frame()
    {
        UpdateContext context;
        context.dt = 0.1f;
        stage.root().update(context);
    }

    // Needs an earlier init with a host, since system() stays null without one.
    ParticleStream* stream() const { return fx->system()->streamAt(0); }

    TestEngine engine;
    TempDir dir;
    std::string file;
    FakeStage stage;
    FakeGameServices game { &stage };
    engine::RefPtr<Group> host = new Group;
    engine::RefPtr<AttachedFx> fx = new AttachedFx;
};

TEST_F(Attached, FollowsAHostMovedInTheSameFrameBeforeItsParticlesUpdate)
{
    // The offset is added to the host's place, 100 + 5 = 105 and 50 - 3 = 47, and start applies it
    // before a frame has run.
    fx->init(file, host.get(), nullptr, 5.0f, -3.0f, true);
    fx->start();
    EXPECT_EQ(fx->getPosition().x, 105.0f);
    EXPECT_EQ(fx->getPosition().y, 47.0f);

    host->setPosition(110.0f, 50.0f);
    frame();
    EXPECT_EQ(fx->getPosition().x, 115.0f);
    EXPECT_EQ(fx->getPosition().y, 47.0f);
    EXPECT_EQ(stream()->getWorldPosition().x, 115.0f) << "the stream updated after the move";
    ASSERT_GT(stream()->childCount(), 0u);
    EXPECT_EQ(stream()->childAt(0)->getPosition().x, 115.0f) << "and emitted from the new place";
    EXPECT_EQ(stream()->childAt(0)->getPosition().y, 47.0f);
}

TEST_F(Attached, JoinsTheGroupOfTheStageCurrentAtItsStartOnce)
{
    FakeStage menu;
    game.stage = &menu;
    engine::RefPtr<AttachedFx> behind = new AttachedFx;
    // The last argument picks the group joined later: true for the mid ground, false for the one
    // behind.
    fx->init(file, host.get(), nullptr, 0.0f, 0.0f, true);
    behind->init(file, host.get(), nullptr, 0.0f, 0.0f, false);
    EXPECT_EQ(fx->getParent(), nullptr) << "made while another stage is current, it keeps none";

    game.stage = &stage;
    // A second start must not add either effect again, or the counts of 1 below would fail.
    for (int start = 0; start < 2; ++start) {
        fx->start();
        behind->start();
    }
    ASSERT_EQ(stage.midGroundGroup().childCount(), 1u);
    EXPECT_EQ(stage.midGroundGroup().childAt(0), fx.get());
    ASSERT_EQ(stage.behindGroup().childCount(), 1u);
    EXPECT_EQ(stage.behindGroup().childAt(0), behind.get());
    EXPECT_EQ(menu.midGroundGroup().childCount() + menu.behindGroup().childCount(), 0u);

    // With the camera at x 40 the effect stands at 60 in the world; its
    // particles are kept relative to this stage's play group, at -40.
    stage.setCamera(40.0f, 0.0f);
    frame();
    ASSERT_GT(stream()->childCount(), 0u);
    // 60 - (-40) = 100; a group standing at 0 would give 60.
    EXPECT_EQ(stream()->childAt(0)->getPosition().x, 100.0f);
}

TEST_F(Attached, AfterStopDrawsItsRestThenStopsUpdating)
{
    fx->init(file, host.get(), nullptr, 0.0f, 0.0f, false);
    EXPECT_FALSE(fx->hasOwnFlag(SceneObject::NeedsUpdate)) << "resting until it starts";
    fx->start();
    frame();
    fx->stop();
    host->setPosition(300.0f, 50.0f);
    frame();
    EXPECT_EQ(fx->getPosition().x, 100.0f) << "a stopped effect no longer follows";
    EXPECT_TRUE(fx->hasOwnFlag(SceneObject::NeedsUpdate));
    RecordingCanvas canvas;
    stage.root().draw(canvas);
    EXPECT_FALSE(canvas.calls.empty()) << "its particles still show";

    // With the frame above, this makes 0.4 s since the stop, past the 0.25 s that the last
    // particle can live.
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_TRUE(fx->system()->isFinished());
    EXPECT_FALSE(fx->hasOwnFlag(SceneObject::NeedsUpdate));
    RecordingCanvas after;
    stage.root().draw(after);
    EXPECT_TRUE(after.calls.empty());
}

TEST_F(Attached, WithoutAHostItIsNeverMade)
{
    // With no host, init leaves the effect empty, and start and stop have to cope with the null
    // system.
    fx->init(file, nullptr, nullptr, 0.0f, 0.0f, true);
    EXPECT_EQ(fx->system(), nullptr);
    fx->start();
    fx->stop();
    EXPECT_EQ(fx->getParent(), nullptr);
    EXPECT_EQ(fx->childCount(), 0u);
}

} // namespace
