/*
 * Plays strips of numbered images and checks which frame is shown after each update. The position
 * is a fraction of a frame that grows by rate times elapsed time, is brought back into the current
 * range and is then cut to a whole index. Most tests share a fixture that loads ten frames from a
 * temporary folder. The last ones cover loading itself and the tinted variant, where filtered
 * images are shared through the engine's image cache.
 */
#include "engine/core/SceneDoubles.h"
#include "support/TempDir.h"

#include "engine/core/ImageSprite.h"
#include "engine/ui/AnimImage.h"
#include "engine/ui/FrameAnim.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// A strip of ten frames, "frame0.png" to "frame9.png", loaded from a fresh
// folder through the test engine.
struct TenFrames : ::testing::Test {
    // Empty files are enough, since the test engine supplies the images. An empty extension
    // argument means ".png", which is why all ten are found.
    TenFrames()
    {
        for (int i = 0; i < 10; ++i)
            dir.write("frame" + std::to_string(i) + ".png", "");
        EXPECT_EQ(anim->loadFrames(dir.path() + "/frame", "", 0), 10);
    }

    // The frame shown after each of n updates of dt seconds.
    std::vector<int> shown(int n, float dt)
    {
        std::vector<int> frames;
        UpdateContext context;
        context.dt = dt;
        // The frame is read after the update, so the frame shown at the start is not part of the
        // result.
        for (int i = 0; i < n; ++i) {
            anim->update(context);
            frames.push_back(anim->selectedIndex());
        }
        return frames;
    }

    TempDir dir;
    TestEngine engine;
    engine::RefPtr<FrameAnim> anim = new FrameAnim;
};

TEST_F(TenFrames, LoopingStripWrapsToTheFirstFrameAfterTheLast)
{
    anim->play();
    EXPECT_EQ(shown(12, 0.1f), (std::vector<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2 }));
    EXPECT_TRUE(anim->isPlaying());
    // At 5 frames per second and 0.1 s the position goes from 2 to 2.5, 3, 3.5 and 4, which is cut
    // to 2, 3, 3, 4.
    anim->setFrameRate(5.0f);
    EXPECT_EQ(shown(4, 0.1f), (std::vector<int> { 2, 3, 3, 4 })) << "half a frame per update";
}

// The tenth update would reach 10. It is held at 9 and ends the playing, so later updates change
// nothing.
TEST_F(TenFrames, StripNotLoopingStopsOnItsLastFrame)
{
    anim->setLooping(false);
    anim->play();
    EXPECT_EQ(shown(11, 0.1f), (std::vector<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9 }));
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(anim->currentFrame(), 9);
}

TEST_F(TenFrames, PlayingBackwardWrapsOrStopsAtTheRangesFirstFrame)
{
    anim->setFrameRate(-10.0f);
    anim->setRange(2, 4);
    anim->setFrame(2);
    anim->play();
    // From 2 the first step gives 1, which is below the range and wraps up by its three frames to
    // 4.
    EXPECT_EQ(shown(4, 0.1f), (std::vector<int> { 4, 3, 2, 4 }));
    anim->setLooping(false);
    // Without looping, the step below 2 is held at 2 and stops the animation.
    EXPECT_EQ(shown(4, 0.1f), (std::vector<int> { 3, 2, 2, 2 }));
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(TenFrames, RangeLimitsTheFramesPlayed)
{
    anim->setFrame(7);
    anim->setRange(3, 5);
    // Nothing is playing and no time passes, yet the update still folds the position into the
    // range: 7 - 3 = 4.
    EXPECT_EQ(shown(1, 0.0f), (std::vector<int> { 4 })) << "frame 7 moves back by the range's three frames";

    anim->setRange(4, 4);
    // At 3.7 frames per update each step leaves the one-frame range, which makes wrapping bring it
    // back every time.
    anim->setFrameRate(37.0f);
    anim->play();
    EXPECT_EQ(shown(3, 0.1f), (std::vector<int> { 4, 4, 4 })) << "a range of one frame";

    anim->resetRange();
    anim->setFrame(9);
    EXPECT_EQ(shown(1, 0.1f), (std::vector<int> { 2 })) << "9 + 3.7 wraps to 2.7 over the whole strip";
}

TEST_F(TenFrames, RangeEndsAreClampedAndSwappedWhenReversed)
{
    anim->setFrameRate(10.0f);
    anim->play();
    anim->setRange(6, 2);
    anim->setFrame(5);
    EXPECT_EQ(shown(4, 0.1f), (std::vector<int> { 6, 2, 3, 4 })) << "played as the range 2 to 6";

    anim->setRange(-5, 50);
    anim->setFrame(8);
    EXPECT_EQ(shown(2, 0.1f), (std::vector<int> { 9, 0 })) << "clamped to the whole strip";

    anim->setRange(12, 4);
    anim->setFrame(2);
    // Frame 2 lies below the range 4 to 9. One step gives 3, which wraps up by the six frames to
    // 9, and the next step wraps to 4.
    EXPECT_EQ(shown(2, 0.1f), (std::vector<int> { 9, 4 })) << "clamped to (9, 4), then swapped";
}

// A rate so high, or so broken, that one update leaves the position a
// billion frames past an end, or not a number at all: the position lands in
// the range in one step, on the frame that whole laps lead to.
TEST_F(TenFrames, PositionsFarPastAnEndOrNotANumberLandInTheRange)
{
    struct Case {
        const char* what;
        bool looping;
        int first, last, start;
        float rate;
        int expected;
        bool playing;
    };
    // A NaN answers false to every comparison with an end, so it cannot be caught as too high or
    // too low. These rows expect the range's first frame, and playing goes on even without
    // looping, since no end was recognised. The infinite rate lands there as well.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // 2 + 1e9 and 3 - 1.7e9 round to 1e9 and -1.7e9 as floats; the frames
    // are 2 + (1e9 - 2) mod 3 = 4 and 2 + (-1.7e9 - 2) mod 5 = 5.
    for (const Case& c : {
             Case { "looping, forward", true, 2, 4, 2, 1e10f, 4, true },
             Case { "looping, backward", true, 2, 6, 3, -1.7e10f, 5, true },
             Case { "not looping, forward", false, 2, 4, 2, 1e10f, 4, false },
             Case { "not looping, backward", false, 2, 4, 3, -1e10f, 2, false },
             Case { "looping, NaN", true, 2, 6, 4, nan, 2, true },
             Case { "not looping, NaN", false, 2, 6, 4, nan, 2, true },
             Case { "infinite", true, 2, 6, 4, inf, 2, true },
         }) {
        // All rows share one animation, so each sets the whole state again. That includes play,
        // because the rows that run into an end without looping leave it stopped.
        anim->setLooping(c.looping);
        anim->setFrame(c.start);
        anim->setRange(c.first, c.last);
        anim->setFrameRate(c.rate);
        anim->play();
        EXPECT_EQ(shown(1, 0.1f), (std::vector<int> { c.expected })) << c.what;
        EXPECT_EQ(anim->currentFrame(), c.expected) << c.what;
        EXPECT_EQ(anim->isPlaying(), c.playing) << c.what;
    }
}

// Positions up to one lap past an end, where dropping whole laps must not
// change what the wrap one range length at a time gives.
TEST_F(TenFrames, WithinOneLapTheWrapGivesTheSameFrames)
{
    struct Case {
        const char* what;
        int first, last, start;
        float rate;
        std::vector<int> expected;
    };
    // In the second row 4 + 4 = 8 is two range lengths above 2, so it wraps to 2 and not to 5,
    // which is already outside. In the last row -0.5 cuts to frame 0 without wrapping, and only -1
    // moves to 9.
    for (const Case& c : {
             Case { "6.5, 6, 5.5 back by 3", 2, 4, 4, 25.0f, { 3, 3, 2 } },
             Case { "8, exactly one lap past, to 2", 2, 4, 4, 40.0f, { 2, 3 } },
             Case { "-0.5 wraps up by 3 to 2.5", 2, 4, 2, -25.0f, { 2, 3, 3 } },
             Case { "-0.5 truncates to frame 0, -1 wraps", 0, 9, 0, -5.0f, { 0, 9, 8 } },
         }) {
        // The range of the row before is lifted first, so that the start frame is set against the
        // whole strip.
        anim->resetRange();
        anim->setFrame(c.start);
        anim->setRange(c.first, c.last);
        anim->setFrameRate(c.rate);
        anim->play();
        EXPECT_EQ(shown(static_cast<int>(c.expected.size()), 0.1f), c.expected) << c.what;
    }
}

// Too high, just past the end and negative all lead to the last frame; a negative index does not
// go to the first.
TEST_F(TenFrames, SetFrameOutsideTheStripGivesTheLastFrame)
{
    for (int index : { 99, 10, -1 }) {
        anim->setFrame(index);
        EXPECT_EQ(anim->currentFrame(), 9) << index;
    }
    anim->setFrame(4);
    EXPECT_EQ(shown(1, 0.1f), (std::vector<int> { 4 })) << "not playing: the frame stays";
}

TEST_F(TenFrames, CentredFramesGetCentredPivotsAndBounds)
{
    // Half of 8 x 4 gives the pivot (4, 2), and the frame's bounds then reach equally far to both
    // sides of its origin.
    anim->setFramesCentered(1);
    auto* frame = static_cast<ImageSprite*>(anim->childAt(3));
    EXPECT_EQ(frame->image()->getPivot().x, 4) << "the test engine's images are 8 x 4";
    EXPECT_EQ(frame->image()->getPivot().y, 2);
    const Rect b = frame->getBounds();
    EXPECT_EQ(
        (std::vector<float> { b.left, b.top, b.right, b.bottom }), (std::vector<float> { -4, -2, 4, 2 }));
}

TEST(FrameAnimLoad, StopsAtTheFirstMissingFileAndShowsTheFirstFrame)
{
    TempDir dir;
    TestEngine engine;
    // There is no swim4, so loading ends after swim3 and swim5 is not reached. The png differs in
    // extension and lies before the start number.
    for (const char* name : { "swim1.jpg", "swim2.jpg", "swim3.jpg", "swim5.jpg", "swim0.png" })
        dir.write(name, "");
    engine::RefPtr<FrameAnim> anim = new FrameAnim;
    EXPECT_EQ(anim->loadFrames(dir.path() + "/swim", ".jpg", 1), 3);
    EXPECT_EQ(engine.loads,
        (std::vector<std::string> {
            dir.path() + "/swim1.jpg", dir.path() + "/swim2.jpg", dir.path() + "/swim3.jpg" }));
    // Frame indices count from 0 whatever the first file number is, so index 0 is swim1 here.
    EXPECT_EQ(anim->selectedIndex(), 0);
    EXPECT_EQ(anim->getName(), "Selector");
    EXPECT_TRUE(anim->hasOwnFlag(SceneObject::NeedsUpdate));

    anim->setFrame(99);
    EXPECT_EQ(anim->currentFrame(), 2) << "the range and the last frame follow the frames loaded";
}

TEST(FrameAnimLoad, AnimationWithoutFramesIsNeverUpdated)
{
    TempDir dir;
    TestEngine engine;
    engine::RefPtr<FrameAnim> anim = new FrameAnim;
    EXPECT_EQ(anim->loadFrames(dir.path() + "/none", "", 0), 0);
    // With no frames there is no valid range or position, and these calls must still be harmless.
    anim->setRange(3, 1);
    anim->play();
    anim->setFrame(5);
    std::vector<std::string> log;
    engine::RefPtr<Probe> child = new Probe("child", &log);
    UpdateContext context;
    context.dt = 0.1f;
    // An offset that would show up in the world position if the scene object's own update ran.
    context.offsetX = 7.0f;
    anim->update(context);
    EXPECT_TRUE(anim->isPlaying()) << "the update ends without touching the animation";
    EXPECT_EQ(anim->selectedIndex(), -1);
    EXPECT_EQ(anim->getWorldPosition().x, 0.0f) << "not even the scene object's part runs";
    RecordingCanvas canvas;
    anim->draw(canvas);
    EXPECT_TRUE(canvas.calls.empty());
}

// A one-pixel image that the filter really recolours.
class PixelSurface : public FakeSurface {
public:
    PixelSurface()
        : FakeSurface(1, 1)
    {
    }
    // Passes the single pixel through the filter, handing over its colour as input and receiving
    // the result in the same fields. The count reveals an image that is filtered twice.
    void applyPixelFilter(PixelFilter& filter) override
    {
        std::uint8_t a;
        filter.filter(0.0f, 0.0f, r, g, b, 255, r, g, b, a);
        ++filtered;
    }
    std::uint8_t r = 255, g = 0, b = 0;
    int filtered = 0;
};

// Returns a pixel surface for any path and notes the path, so the length of loads tells how often
// the cache did not have an image.
class PixelEngine : public TestEngine {
public:
    Surface* loadImage(const std::string& path) override
    {
        loads.push_back(path);
        return new PixelSurface;
    }
};

TEST(AnimImage, TintedFramesAreFilteredOnceAndSharedThroughTheCache)
{
    TempDir dir;
    PixelEngine engine;
    for (int i = 1; i <= 3; ++i)
        dir.write("fish" + std::to_string(i) + ".jpg", "");
    const std::string base = dir.path() + "/fish";
    engine::RefPtr<HsvOffsetFilter> filter = new HsvOffsetFilter;
    // A hue shift of 120 degrees turns the pixel's red into green, which gives the (0, 255, 0)
    // expected below.
    filter->set(120.0f, 0.0f, 0.0f);

    engine::RefPtr<AnimImage> first = new AnimImage;
    ASSERT_EQ(first->loadFramesTinted(base, ".jpg", 1, filter.get()), 3);
    engine::RefPtr<AnimImage> second = new AnimImage;
    ASSERT_EQ(second->loadFramesTinted(base, ".jpg", 1, filter.get()), 3);

    EXPECT_EQ(engine.loads.size(), 3u) << "the second animation finds every frame in the cache";
    // The frame of file index i is cached under index i + 1: "fish1.jpg"
    // under "fish2_H_300_S_100_V_100".
    auto frameImage = [](AnimImage* anim, std::size_t child) {
        return static_cast<ImageSprite*>(anim->childAt(child))->image();
    };
    EXPECT_EQ(engine.findImage(base + "1_H_300_S_100_V_100"), nullptr);
    EXPECT_EQ(engine.findImage(base + "2_H_300_S_100_V_100"), frameImage(first.get(), 0));
    EXPECT_EQ(engine.findImage(base + "4_H_300_S_100_V_100"), frameImage(first.get(), 2));
    // Taken from the second animation: it is the same object as in the first and was filtered
    // once, so sharing did not shift the hue again.
    auto* image = static_cast<PixelSurface*>(frameImage(second.get(), 1));
    EXPECT_EQ(image, frameImage(first.get(), 1));
    EXPECT_EQ(image->filtered, 1);
    EXPECT_EQ((std::vector<int> { image->r, image->g, image->b }), (std::vector<int> { 0, 255, 0 }));
    EXPECT_EQ(engine.findImage(base + "1.jpg"), nullptr) << "the filtered image is not cached under its path";
    EXPECT_EQ(first->getName(), "AnimImage");
    EXPECT_EQ(first->selectedIndex(), 0);
}

// With a null filter the image is cached under its file path, and the object keeps the name
// "Selector" that a plain frame strip has.
TEST(AnimImage, WithoutAFilterItLoadsThePlainCachedImages)
{
    TempDir dir;
    TestEngine engine;
    dir.write("fish0.png", "");
    engine::RefPtr<AnimImage> anim = new AnimImage;
    EXPECT_EQ(anim->loadFramesTinted(dir.path() + "/fish", "", 0, nullptr), 1);
    EXPECT_NE(engine.findImage(dir.path() + "/fish0.png"), nullptr);
    EXPECT_EQ(anim->getName(), "Selector");
}

} // namespace
