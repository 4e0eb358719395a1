/*
 * Checks how a selector shows one child at a time and changes to another, either at once or over a
 * number of seconds. The fixture starts on child 0; each of its tests calls select(), lets time
 * pass with step() where a switch is timed, and reads back the index, the opacities or the calls
 * made on a recording canvas. Steps and lengths are binary fractions such as 0.25, so a switch
 * ends in exactly the update where the steps reach its length.
 */
#include "engine/core/SceneDoubles.h"

#include "engine/core/ImageSprite.h"
#include "engine/ui/Selector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A selector of three images 10, 20 and 30 pixels wide; the recording
// canvas names each image by its width.
struct ThreeChildren : ::testing::Test {
    ThreeChildren()
    {
        for (int width : { 10, 20, 30 })
            selector->addChild(new ImageSprite(new FakeSurface(width, 4)));
        // A new selector has index -1, so this instant select is what gives the tests an old child
        // to switch away from.
        selector->select(0, 0.0f, true);
    }

    std::vector<std::string> drawn()
    {
        RecordingCanvas canvas;
        selector->draw(canvas);
        return canvas.calls;
    }
    void step(float dt)
    {
        UpdateContext context;
        context.dt = dt;
        selector->update(context);
    }
    float opacity(int child) const
    {
        return selector->childAt(static_cast<std::size_t>(child))->getOpacity();
    }

    engine::RefPtr<Selector> selector = new Selector;
};

TEST_F(ThreeChildren, SwitchWithoutCrossFadeFadesTheOldChildOutUnderTheNewOne)
{
    selector->select(2, 0.5f, false);
    step(0.25f);
    // The index stays on the old child until the switch ends; 0.25 of 0.5 s has taken child 0 half
    // way down.
    EXPECT_EQ(selector->selectedIndex(), 0);
    EXPECT_FLOAT_EQ(opacity(0), 0.5f);
    EXPECT_FLOAT_EQ(opacity(2), 1.0f);
    EXPECT_EQ(drawn(),
        (std::vector<std::string> {
            "image 10 @ 0,0 scale 1,1 opacity 0.5", "image 30 @ 0,0 scale 1,1 opacity 1" }))
        << "the new child is drawn over the old one";

    step(0.25f);
    EXPECT_EQ(selector->selectedIndex(), 2);
    EXPECT_FLOAT_EQ(opacity(2), 1.0f);
    EXPECT_FLOAT_EQ(opacity(0), 0.5f) << "the faded child keeps its last opacity";
    EXPECT_EQ(drawn(), (std::vector<std::string> { "image 30 @ 0,0 scale 1,1 opacity 1" }));
}

TEST_F(ThreeChildren, CrossFadeFadesTheNewChildInOverTheOldOne)
{
    selector->select(1, 1.0f, true);
    step(0.25f);
    EXPECT_FLOAT_EQ(opacity(1), 0.25f);
    EXPECT_FLOAT_EQ(opacity(0), 1.0f);
    EXPECT_EQ(drawn(),
        (std::vector<std::string> {
            "image 10 @ 0,0 scale 1,1 opacity 1", "image 20 @ 0,0 scale 1,1 opacity 0.25" }));
    step(0.5f);
    EXPECT_FLOAT_EQ(opacity(1), 0.75f);
    // 0.25 + 0.5 + 0.5 s overshoots the length of 1 s, and the opacity must end at 1, not at 1.25.
    step(0.5f);
    EXPECT_EQ(selector->selectedIndex(), 1);
    EXPECT_FLOAT_EQ(opacity(1), 1.0f);
}

// Away from the midpoint the two modes part: a quarter into a one-second
// switch the old child has faded to 0.75 without cross-fade, and the new one
// has risen to 0.25 with it; the other child stays opaque.
TEST_F(ThreeChildren, OneChildFadesEachWayByTheMode)
{
    struct Case {
        bool crossFade;
        int fading;
        std::vector<float> afterEachQuarter;
    };
    const Case cases[] = {
        { false, 0, { 0.75f, 0.5f, 0.25f } },
        { true, 1, { 0.25f, 0.5f, 0.75f } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crossFade ? "cross-fade" : "no cross-fade");
        // A finished switch does not restore the faded child: the first case leaves child 0 at
        // 0.25, so both are reset here.
        selector->childAt(0)->setOpacity(1.0f);
        selector->childAt(1)->setOpacity(1.0f);
        selector->select(0, 0.0f, true);
        selector->select(1, 1.0f, c.crossFade);
        for (float expected : c.afterEachQuarter) {
            step(0.25f);
            EXPECT_FLOAT_EQ(opacity(c.fading), expected);
            // Only children 0 and 1 take part, so 1 - fading is the index of the other one.
            EXPECT_FLOAT_EQ(opacity(1 - c.fading), 1.0f);
        }
        step(0.25f);
        EXPECT_EQ(selector->selectedIndex(), 1);
    }
}

TEST_F(ThreeChildren, TimedSelectDuringASwitchShowsThatSwitchsTargetAtOnce)
{
    selector->select(1, 1.0f, true);
    step(0.5f);
    selector->select(2, 1.0f, true);
    // The interrupted switch counts as done: child 1 becomes the old child although only half of
    // its second has passed.
    EXPECT_EQ(selector->selectedIndex(), 1);
    step(0.25f);
    EXPECT_FLOAT_EQ(opacity(2), 0.25f) << "the new switch starts from the beginning";
    step(0.75f);
    EXPECT_EQ(selector->selectedIndex(), 2);
}

TEST_F(ThreeChildren, InstantSelectDuringASwitchIsOverwrittenWhenTheSwitchEnds)
{
    selector->select(1, 0.5f, true);
    step(0.25f);
    selector->select(2, 0.0f, true);
    EXPECT_EQ(selector->selectedIndex(), 2);
    // The instant select leaves the running switch alone, so its last 0.25 s still pass and its
    // end writes 1 over the 2.
    step(0.25f);
    EXPECT_EQ(selector->selectedIndex(), 1);
}

TEST_F(ThreeChildren, DrawLowersAnIndexBeyondTheListAndShowsNothingBelowZero)
{
    selector->select(7, 0.0f, true);
    // select() keeps 7 as it is and selected() gives null for it; only the draw brings the index
    // down to 2.
    EXPECT_EQ(selector->selected(), nullptr);
    EXPECT_EQ(drawn(), (std::vector<std::string> { "image 30 @ 0,0 scale 1,1 opacity 1" }));
    EXPECT_EQ(selector->selectedIndex(), 2) << "the draw keeps the lowered index";

    selector->select(-1, 0.0f, true);
    EXPECT_TRUE(drawn().empty());
    selector->select(0, 0.0f, true);
    selector->setVisible(false);
    EXPECT_TRUE(drawn().empty());
}

TEST_F(ThreeChildren, BoundsAreTheShownChildsUnitedWithTheOrigin)
{
    selector->childAt(1)->setPosition(5.0f, 6.0f);
    selector->select(1, 0.0f, true);
    selector->setPosition(100.0f, 50.0f);
    // The negative x scale enlarges the bounds but does not mirror them: 25 x 2 = 50 lies to the
    // right of 100.
    selector->setScale(-2.0f, 2.0f);
    selector->computeBounds();
    const Rect b = selector->getBounds();
    // Child 1 covers (5, 6) to (25, 10); with the origin (0, 0) to (25, 10),
    // doubled, then moved.
    EXPECT_EQ((std::vector<float> { b.left, b.top, b.right, b.bottom }),
        (std::vector<float> { 100.0f, 50.0f, 150.0f, 70.0f }));

    selector->select(-1, 0.0f, true);
    selector->setScale(1.0f, 1.0f);
    selector->computeBounds();
    const Rect all = selector->getBounds();
    // The children together reach from (0, 0) to (30, 10): child 2 gives the width, the moved
    // child 1 the height.
    EXPECT_EQ((std::vector<float> { all.left, all.top, all.right, all.bottom }),
        (std::vector<float> { 100.0f, 50.0f, 130.0f, 60.0f }))
        << "with none shown, every child counts";
}

TEST(Selector, ConstructionAndInstantSelectFlagTheBounds)
{
    TestEngine engine;
    engine::RefPtr<Selector> selector = new Selector;
    EXPECT_EQ(engine.findObjectByName("Selector"), selector.get());
    EXPECT_TRUE(selector->hasOwnFlag(SceneObject::Drawable));
    EXPECT_TRUE(selector->hasOwnFlag(SceneObject::NeedsUpdate));
    EXPECT_EQ(selector->selectedIndex(), -1);
    // Clears the flag first, so the last check can pass only through select(), which sets it even
    // though there is no child 0.
    selector->computeBounds();
    EXPECT_FALSE(selector->hasAggregateFlag(SceneObject::BoundsDirty));
    selector->select(0, 0.0f, true);
    EXPECT_TRUE(selector->hasAggregateFlag(SceneObject::BoundsDirty));
}

} // namespace
