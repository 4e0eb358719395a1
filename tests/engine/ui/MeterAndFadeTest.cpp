/*
 * Checks two simple coloured rectangles, a meter bar and a full-area fade, through what they draw
 * and how their state changes. Drawing goes to a recording canvas that turns each filled rectangle
 * into a line of text, so size, opacity and tint are compared as strings. The fade tests drive the
 * overlay with fixed time steps and note its opacity and done state after each one. Steps and
 * times are chosen so that the opacities are exact in float and can be compared without a
 * tolerance.
 */
#include "engine/core/SceneDoubles.h"

#include "engine/ui/FadeOverlay.h"
#include "engine/ui/MeterBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Notes each filled rectangle with the tint it is filled in, and the tint
// left behind.
class TintCanvas : public RecordingCanvas {
public:
    void fillRect(float w, float h) override
    {
        // The base class has to run first: it adds the entry that the tint is then appended to.
        // Cutting each number to four characters turns "0.900000" into "0.90".
        RecordingCanvas::fillRect(w, h);
        const Vec3& c = tint();
        calls.back() += " tint " + std::to_string(c.x).substr(0, 4) + "," + std::to_string(c.y).substr(0, 4)
            + "," + std::to_string(c.z).substr(0, 4);
    }
};

// Uses a new canvas for each call, so the result holds the calls of this one draw; an empty list
// means that nothing was drawn.
std::vector<std::string> drawn(SceneObject& object)
{
    TintCanvas canvas;
    object.draw(canvas);
    return canvas.calls;
}

TEST(MeterBar, FillsTheRectangleWidthTimesTheFractionUnclamped)
{
    engine::RefPtr<MeterBar> meter = new MeterBar;
    meter->setFraction(0.5f);
    EXPECT_FLOAT_EQ(meter->filledWidth(), 119.5f) << "the default rectangle is 239 wide";
    // Fractions above 1 are not cut back: 239 x 1.2 = 286.8, wider than the rectangle.
    meter->setFraction(1.2f);
    EXPECT_FLOAT_EQ(meter->filledWidth(), 286.8f);
    EXPECT_EQ(drawn(*meter),
        (std::vector<std::string> { "fill 286.800018x8 @ 0,0 scale 1,1 opacity 1 tint 0.90,0.90,0.10" }));

    // A new rectangle sets the filled width to 0 until setFraction() is called again; the height
    // follows at once, 20 - 5 = 15. The fraction of -0.25 then gives 100 x -0.25 = -25, so
    // negative values pass through as well.
    meter->setRect(Rect(10.0f, 5.0f, 110.0f, 20.0f));
    meter->setColor(0.0f, 0.5f, 1.0f);
    EXPECT_EQ(drawn(*meter),
        (std::vector<std::string> { "fill 0x15 @ 0,0 scale 1,1 opacity 1 tint 0.00,0.50,1.00" }))
        << "empty until the next fraction; only the size of the rectangle counts";
    meter->setFraction(-0.25f);
    EXPECT_FLOAT_EQ(meter->filledWidth(), -25.0f);
}

TEST(MeterBar, HiddenDrawsNothingAndDrawingLeavesAWhiteTint)
{
    engine::RefPtr<MeterBar> meter = new MeterBar;
    meter->setFraction(1.0f);
    TintCanvas canvas;
    meter->draw(canvas);
    EXPECT_EQ(canvas.calls.size(), 1u);
    // White is 1 in all three channels, hence the sum of 3.
    EXPECT_EQ(canvas.tint().x + canvas.tint().y + canvas.tint().z, 3.0f);
    meter->setVisible(false);
    EXPECT_TRUE(drawn(*meter).empty());
}

TEST(MeterBar, BoundsStayEmpty)
{
    engine::RefPtr<MeterBar> meter = new MeterBar;
    // Neither the position nor a full bar shows up in the bounds, yet computing them still clears
    // the dirty flag.
    meter->setPosition(79.0f, 58.0f);
    meter->setFraction(1.0f);
    meter->computeBounds();
    const Rect b = meter->getBounds();
    EXPECT_EQ((std::vector<float> { b.left, b.top, b.right, b.bottom }), (std::vector<float> { 0, 0, 0, 0 }));
    EXPECT_FALSE(meter->hasAggregateFlag(SceneObject::BoundsDirty));
}

// The opacity after each of n updates of 0.25 s, and whether the fade was
// done then.
struct Fade : ::testing::Test {
    // Returns the opacities but appends the done states to the member, which is not emptied here.
    // A test that compares them after a second call has to clear the list in between.
    std::vector<float> opacities(int n)
    {
        std::vector<float> out;
        UpdateContext context;
        context.dt = 0.25f;
        for (int i = 0; i < n; ++i) {
            overlay->update(context);
            out.push_back(overlay->getOpacity());
            done.push_back(overlay->isFadeDone());
        }
        return out;
    }
    engine::RefPtr<FadeOverlay> overlay = new FadeOverlay;
    std::vector<bool> done;
};

TEST_F(Fade, OutAndInOverTheirTimes)
{
    overlay->setFadeTimes(1.0f, -1.0f);
    EXPECT_TRUE(overlay->isFadeDone());
    // With a fade-out time of 1 s each update takes off 0.25, so the fourth reaches 0 and reports
    // done. Hiding and dropping the update flag take one more update, which is why five are run.
    overlay->fadeOut();
    EXPECT_TRUE(overlay->hasOwnFlag(SceneObject::NeedsUpdate));
    EXPECT_EQ(opacities(5), (std::vector<float> { 0.75f, 0.5f, 0.25f, 0.0f, 0.0f }));
    EXPECT_EQ(done, (std::vector<bool> { false, false, false, true, true }));
    EXPECT_FALSE(overlay->isVisible()) << "hidden on the update after reaching 0";
    EXPECT_FALSE(overlay->hasOwnFlag(SceneObject::NeedsUpdate));

    done.clear();
    overlay->fadeIn();
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(opacities(5), (std::vector<float> { 0.25f, 0.5f, 0.75f, 1.0f, 1.0f }))
        << "a negative fade-in time takes the fade-out time";
    EXPECT_EQ(done, (std::vector<bool> { false, false, false, true, true }));
    EXPECT_FALSE(overlay->hasOwnFlag(SceneObject::NeedsUpdate));
}

TEST_F(Fade, FadeTimeZeroFinishesAtOnce)
{
    overlay->setFadeTimes(0.0f, 0.0f);
    overlay->fadeOut();
    // With no time to fill, the first update goes straight to 0 and the second hides the overlay.
    EXPECT_EQ(opacities(2), (std::vector<float> { 0.0f, 0.0f }));
    EXPECT_EQ(done, (std::vector<bool> { true, true }));
    EXPECT_FALSE(overlay->isVisible());
    overlay->fadeIn();
    EXPECT_EQ(opacities(1), (std::vector<float> { 1.0f }));
    EXPECT_TRUE(overlay->isFadeDone());
}

// Only a negative fade-in time stands for "the fade-out time"; 0 is a fade-in
// of no time, whatever the fade-out.
TEST_F(Fade, FadeInTakesTheFadeOutTimeOnlyWhenNegative)
{
    struct Case {
        float out, in;
        std::vector<float> fadeIn;
    };
    // The step is 0.25 s divided by the time in force: 0.5 s gives two updates of 0.5, the
    // borrowed 1 s gives four of 0.25, and a time of 0 reaches 1 on the first.
    const Case cases[] = {
        { 1.0f, 0.0f, { 1.0f } },
        { 1.0f, -0.25f, { 0.25f, 0.5f, 0.75f, 1.0f } },
        { 1.0f, 0.5f, { 0.5f, 1.0f } },
        { 0.0f, 0.5f, { 0.5f, 1.0f } },
    };
    for (const Case& c : cases) {
        overlay = new FadeOverlay;
        overlay->setFadeTimes(c.out, c.in);
        overlay->fadeIn();
        EXPECT_EQ(opacities(int(c.fadeIn.size())), c.fadeIn) << "out " << c.out << ", in " << c.in;
        EXPECT_TRUE(overlay->isFadeDone()) << "out " << c.out << ", in " << c.in;
    }
    overlay = new FadeOverlay;
    overlay->setFadeTimes(0.5f, 0.0f);
    overlay->fadeOut();
    EXPECT_EQ(opacities(2), (std::vector<float> { 0.5f, 0.0f })) << "the fade-out keeps its own time";
}

TEST_F(Fade, DrawsItsRectangleInItsColourWhileNotClear)
{
    overlay->setRect(10.0f, 20.0f, 650.0f, 500.0f);
    overlay->setColor(0.0f, 0.0f, 0.5f);
    // The size comes from the edges, 650 - 10 = 640 by 500 - 20 = 480. An overlay that is fully
    // transparent or hidden draws nothing at all.
    EXPECT_EQ(drawn(*overlay),
        (std::vector<std::string> { "fill 640x480 @ 0,0 scale 1,1 opacity 1 tint 0.00,0.00,0.50" }));
    overlay->setOpacity(0.0f);
    EXPECT_TRUE(drawn(*overlay).empty());
    overlay->setOpacity(0.5f);
    overlay->setVisible(false);
    EXPECT_TRUE(drawn(*overlay).empty());

    // The overlay is still hidden here: unlike the meter bar it reports its whole rectangle as
    // bounds, visible or not.
    overlay->computeBounds();
    const Rect b = overlay->getBounds();
    EXPECT_EQ(
        (std::vector<float> { b.left, b.top, b.right, b.bottom }), (std::vector<float> { 10, 20, 650, 500 }));
}

} // namespace
