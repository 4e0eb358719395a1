/*
 * Fades a container in and out in fixed time steps and follows its opacity, visibility, remaining
 * time and place in its parent. The fixture updates the parent, which passes the update on,
 * because a finished fade-out may take the container out of that parent. A callback records the
 * opacity it sees, so its number of calls and its moment within the final update can both be
 * checked.
 */
#include "engine/ui/FadeContainer.h"
#include "engine/core/Group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A container in a parent group, updated through the parent as the scene
// does. The callback notes the opacity it finds when it runs.
struct FadeFixture {
    FadeFixture()
    {
        parent->addChild(box.get());
        // The callback keeps a plain pointer to this fixture, so the fixture has to stay where it
        // was built.
        box->setFadeCallback(&FadeFixture::noteEnd, this);
    }

    void step(float dt)
    {
        UpdateContext context;
        context.dt = dt;
        parent->update(context);
    }
    bool attached() const { return box->getParent() == parent.get(); }

    // The callback is a plain function with an untyped argument, so a static member casts that
    // argument back to the fixture.
    static void noteEnd(void* self)
    {
        auto* fixture = static_cast<FadeFixture*>(self);
        fixture->ends.push_back(fixture->box->getOpacity());
    }

    engine::RefPtr<Group> parent = new Group;
    // This handle keeps the container alive after the parent lets it go, so the tests can still
    // read it once it is removed.
    engine::RefPtr<FadeContainer> box = new FadeContainer;
    std::vector<float> ends; // the opacity at each callback
};

TEST(FadeContainer, TimedFadesStepTheOpacityAndEndWithTheCallbackBeforeTheLastValue)
{
    struct Case {
        const char* what;
        bool in;
        float alpha;
        bool removeWhenDone;
        std::vector<float> opacities; // after each update of 0.25 s (fade of 0.5 s)
        bool visibleAtEnd;
        bool removed;
    };
    // A fade in runs from 0 up to alpha, a fade out from 1 down to 1 - alpha. Half out thus gives
    // 0.75 and 0.5, and as it never reaches 0, neither hiding nor removal follows.
    const Case cases[] = {
        { "out, removed", false, 1.0f, true, { 0.5f, 0.0f }, false, true },
        { "out, kept", false, 1.0f, false, { 0.5f, 0.0f }, false, false },
        { "half out is no full fade-out: stays visible and attached", false, 0.5f, true, { 0.75f, 0.5f },
            true, false },
        { "in", true, 1.0f, true, { 0.5f, 1.0f }, true, false },
        { "half in", true, 0.5f, false, { 0.25f, 0.5f }, true, false },
    };
    for (const Case& c : cases) {
        FadeFixture f;
        // The container starts in the opposite state, since a fade towards the state it is already
        // in would not start.
        f.box->setVisible(!c.in);
        f.box->setOpacity(c.in ? 0.0f : 1.0f);
        f.box->fade(c.in, 0.5f, c.alpha, c.removeWhenDone);
        EXPECT_TRUE(f.box->isVisible()) << c.what << ": visible while fading";

        f.step(0.25f);
        EXPECT_FLOAT_EQ(f.box->getOpacity(), c.opacities[0]) << c.what;
        EXPECT_TRUE(f.ends.empty()) << c.what;
        f.step(0.25f);
        EXPECT_FLOAT_EQ(f.box->getOpacity(), c.opacities[1]) << c.what;
        // A fatal check, because the next line reads the first entry.
        ASSERT_EQ(f.ends.size(), 1u) << c.what;
        EXPECT_FLOAT_EQ(f.ends[0], c.opacities[0]) << c.what << ": the callback sees the previous opacity";
        EXPECT_EQ(f.box->isVisible(), c.visibleAtEnd) << c.what;
        EXPECT_EQ(f.attached(), !c.removed) << c.what << ": detached in the same update pass";
        EXPECT_FALSE(f.box->hasOwnFlag(SceneObject::NeedsUpdate)) << c.what;

        f.step(0.25f);
        EXPECT_EQ(f.ends.size(), 1u) << c.what << ": the callback runs once";
    }
}

TEST(FadeContainer, ZeroSecondFadesApplyTheEndStateAtOnceWithoutCallbackOrRemoval)
{
    FadeFixture f;
    f.box->setVisible(false);
    f.box->setOpacity(0.0f);
    f.box->fade(true, 0.0f, 1.0f, false);
    EXPECT_TRUE(f.box->isVisible());
    EXPECT_FLOAT_EQ(f.box->getOpacity(), 1.0f);

    // Removal is requested here but belongs to the end of a timed fade, so the container stays
    // attached.
    f.box->fade(false, 0.0f, 1.0f, true);
    EXPECT_FALSE(f.box->isVisible());
    EXPECT_FLOAT_EQ(f.box->getOpacity(), 0.0f);
    f.step(0.1f);
    EXPECT_TRUE(f.ends.empty());
    EXPECT_TRUE(f.attached());
    EXPECT_TRUE(f.box->hasOwnFlag(SceneObject::NeedsUpdate)) << "the flag set by the fade stays";
}

TEST(FadeContainer, RepeatsAreIgnoredAndReversalsStartFromTheirOwnStart)
{
    FadeFixture f;
    f.box->setVisible(false);
    f.box->fade(true, 1.0f, 1.0f, false);
    f.step(0.5f);
    // The longer time is dropped together with the call: half a second of the first fade is still
    // left, not 4 s.
    f.box->fade(true, 4.0f, 1.0f, false);
    EXPECT_FLOAT_EQ(f.box->fadeTimeLeft(), 0.5f) << "a second fade in while one runs";

    // A quarter of the way down from 1 gives 0.75; starting from the 0.5 reached would have given
    // 0.25.
    f.box->fade(false, 1.0f, 1.0f, false);
    f.step(0.25f);
    EXPECT_FLOAT_EQ(f.box->getOpacity(), 0.75f) << "the fade out begins at 1, not at the 0.5 reached";

    // Already in the end state: nothing starts.
    FadeFixture shown;
    // A new container is visible and opaque, so a fade in has nothing to do and leaves no time
    // running.
    shown.box->fade(true, 1.0f, 1.0f, false);
    EXPECT_FLOAT_EQ(shown.box->fadeTimeLeft(), 0.0f);
    shown.box->setVisible(false);
    shown.box->setOpacity(0.0f);
    shown.box->fade(false, 1.0f, 1.0f, false);
    EXPECT_FLOAT_EQ(shown.box->fadeTimeLeft(), 0.0f);
}

TEST(FadeContainer, TheCallbackRunsAtEveryTimedFadeUntilCleared)
{
    FadeFixture f;
    f.box->fade(false, 0.5f, 1.0f, false);
    // One update as long as the fade finishes it, so each fade and step pair adds one entry.
    f.step(0.5f);
    f.box->fade(true, 0.5f, 1.0f, false);
    f.step(0.5f);
    EXPECT_EQ(f.ends.size(), 2u);

    f.box->clearFadeCallback();
    f.box->fade(false, 0.5f, 1.0f, false);
    f.step(0.5f);
    EXPECT_EQ(f.ends.size(), 2u);
}

// The direction is recorded, but no timed fade runs and no end state is applied, unlike with a
// time of zero.
TEST(FadeContainer, ANegativeTimeSetsTheDirectionButNeverChangesTheOpacity)
{
    FadeFixture f;
    f.box->setOpacity(0.3f);
    f.box->fade(true, -1.0f, 1.0f, false);
    EXPECT_TRUE(f.box->isFadingIn());
    f.step(0.5f);
    EXPECT_FLOAT_EQ(f.box->getOpacity(), 0.3f);
    EXPECT_TRUE(f.ends.empty());
}

} // namespace
