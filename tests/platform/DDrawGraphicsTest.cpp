// The software renderer end to end on small pictures: which kernel a request
// reaches, where it lands, how it clips, and what it refuses to draw. Expected
// pixels are worked out by hand from the drawing rules.
#include "GuardedSurface.h"

#include "engine/core/CollisionRect.h"
#include "engine/core/RenderEffect.h"
#include "host/Services.h"
#include "host/headless/FakeClock.h"
#include "platform/BlitTimer.h"
#include "platform/DDrawGraphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

uint32_t px(int b, int g, int r, int a)
{
    return static_cast<uint32_t>(b) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(r) << 16
        | static_cast<uint32_t>(a) << 24;
}

using Ref = engine::RefPtr<GuardedSurface>;

Ref picture(int width, int height, int pitch = 0, GuardedSurface::Guard guard = GuardedSurface::Guard::after,
    uint32_t fill = 0)
{
    return Ref(new GuardedSurface(width, height, pitch ? pitch : width, guard, fill));
}

// An image whose pixel (x, y) is blue x + 1, green y + 1, opaque.
Ref numbered(int width, int height, GuardedSurface::Guard guard = GuardedSurface::Guard::after)
{
    Ref image = picture(width, height, width, guard);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image->at(x, y) = px(x + 1, y + 1, 0, 255);
    return image;
}

std::vector<uint32_t> row(GuardedSurface& s, int y)
{
    std::vector<uint32_t> r;
    for (int x = 0; x < s.getWidth(); ++x)
        r.push_back(s.at(x, y));
    return r;
}

class Renderer : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = host::services();
        host::services().clock = &clock;
    }
    void TearDown() override { host::services() = previous; }

    host::FakeClock clock { 1000 };
    host::Services previous;
    // 16 x 8 with rows 20 pixels apart.
    Ref display = picture(16, 8, 20);
    DDrawGraphics canvas { display.get() };
};

TEST_F(Renderer, OpaqueImageAtOpacityOneIsCopiedAlphaIncluded)
{
    Ref image = picture(2, 1);
    image->at(0, 0) = px(10, 20, 30, 77);
    image->at(1, 0) = px(40, 50, 60, 0);
    canvas.drawImageAt(image.get(), 3, 2);
    EXPECT_EQ(display->at(3, 2), px(10, 20, 30, 77));
    EXPECT_EQ(display->at(4, 2), px(40, 50, 60, 0));
    EXPECT_EQ(display->at(5, 2), 0u);
}

TEST_F(Renderer, FamilyFollowsAlphaTypeOpacityAndAddColour)
{
    const uint32_t under = px(0, 0, 0, 0);
    const uint32_t source = px(100, 0, 0, 255);
    struct Case {
        const char* what;
        int alphaType;
        float opacity;
        Vec3 add;
        uint32_t expected;
    } cases[] = {
        { "type 0 at 1 copies", Surface::AlphaNone, 1.0f, { 0, 0, 0 }, source },
        // 0.999 x 255 = 254.7 gives opacity 254, k = 4048: 100 -> 98, 255 -> 252.
        { "type 0 at 0.999 blends", Surface::AlphaNone, 0.999f, { 0, 0, 0 }, px(98, 0, 0, 252) },
        { "type 2 at 1 blends (alpha 255 copies)", Surface::AlphaBlend, 1.0f, { 0, 0, 0 }, source },
        { "type 1 at 1 tests against the threshold 255", Surface::AlphaTest, 1.0f, { 0, 0, 0 }, under },
        // Red of the add colour is add0, which reaches the blue byte.
        { "add colour red reaches blue", Surface::AlphaNone, 1.0f, { 1, 0, 0 }, px(255, 0, 0, 0) },
        { "add colour blue reaches red", Surface::AlphaNone, 1.0f, { 0, 0, 1 }, px(100, 0, 255, 0) },
        { "an add below 2^-22 is none", Surface::AlphaNone, 1.0f, { 1e-7f, 0, 0 }, source },
        { "opacity above 1 is held at 255", Surface::AlphaNone, 2.0f, { 0, 0, 0 }, source },
        { "opacity below 0 is held at 0", Surface::AlphaNone, -1.0f, { 0, 0, 0 }, under },
        { "opacity not a number gives 0", Surface::AlphaNone, std::nanf(""), { 0, 0, 0 }, under },
        { "a huge add is held in range", Surface::AlphaNone, 1.0f, { -1e30f, 0, 0 }, px(0, 0, 0, 0) },
    };
    for (const Case& c : cases) {
        Ref d = picture(4, 1);
        DDrawGraphics g(d.get());
        Ref image = picture(1, 1, 1, GuardedSurface::Guard::after, source);
        image->setAlphaType(c.alphaType, 255);
        g.setOpacity(c.opacity);
        g.addToAddColor(c.add.x, c.add.y, c.add.z);
        g.drawImageAt(image.get(), 1, 0);
        EXPECT_EQ(d->at(1, 0), c.expected) << c.what;
    }
}

TEST_F(Renderer, HalfOffTheLeftEdgeStartsOnAWholeSourcePixel)
{
    // At -1.5 snapped to -1: columns 1 to 3 of the image at 0 to 2.
    Ref image = numbered(4, 1);
    canvas.drawImageAt(image.get(), -1.5f, 0);
    EXPECT_EQ(row(*display, 0),
        (std::vector<uint32_t> {
            px(2, 1, 0, 255), px(3, 1, 0, 255), px(4, 1, 0, 255), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
    // Unsnapped at -1.5: the clipped source edge 1.5 moves on to 2.5 and the
    // screen edge to 0.5; with the fraction 127 the sub-pixel kernel draws the
    // 2 x 1 rectangle, whose single row holds only the empty carry.
    Ref d = picture(4, 1, 4, GuardedSurface::Guard::after, px(9, 9, 9, 9));
    DDrawGraphics g(d.get());
    g.setPixelSnap(3);
    g.drawImageAt(image.get(), -1.5f, 0);
    EXPECT_EQ(row(*d, 0), (std::vector<uint32_t> { 0, 0, px(9, 9, 9, 9), px(9, 9, 9, 9) }));
}

TEST_F(Renderer, SubpixelKernelsServeOnlyTheUnsnappedModes)
{
    // The 3 x 2 image of the kernel case at x = 0.5: fraction 127 to the right.
    Ref image = picture(3, 2);
    image->at(0, 0) = px(200, 100, 0, 255);
    image->at(1, 0) = px(0, 50, 255, 255);
    const std::vector<uint32_t> shifted { px(101, 51, 0, 129), px(99, 75, 129, 255), px(0, 24, 126, 126) };
    const std::vector<uint32_t> plain { px(200, 100, 0, 255), px(0, 50, 255, 255), 0 };
    // Mode 0 snaps both coordinates, 1 only y, 2 only x, 3 neither.
    struct Case {
        int mode;
        float x, y;
        const std::vector<uint32_t>& row0;
    } cases[] = { { 0, 0.5f, 0.5f, plain }, { 1, 0.5f, 0.5f, shifted }, { 2, 0.5f, 0.0f, plain },
        { 3, 0.5f, 0.0f, shifted } };
    for (const Case& c : cases) {
        Ref d = picture(3, 2);
        DDrawGraphics g(d.get());
        g.setPixelSnap(c.mode);
        g.drawImageAt(image.get(), c.x, c.y);
        EXPECT_EQ(row(*d, 0), c.row0) << "mode " << c.mode;
    }
}

TEST_F(Renderer, WaveEffectShiftsRowsByTheirSourceRow)
{
    // The row of the single-precision kernel case: source top 150 is the
    // source rectangle's top row.
    Ref image = picture(10, 151);
    for (int x = 0; x < 10; ++x)
        image->at(x, 150) = px(10 * x, 0, 0, 255);
    engine::RefPtr<WaveEffect> wave(new WaveEffect());
    canvas.setEffect(wave.get());
    canvas.drawImageRect(image.get(), IntRect(0, 150, 10, 151), 0, 0);
    const int blue[10] = { 50, 50, 60, 70, 80, 90, 90, 90, 90, 90 };
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(display->at(x, 0), px(blue[x], 0, 0, 255)) << x;
}

TEST_F(Renderer, MirroredSpriteFillsTheSameScreenRectangle)
{
    Ref image = numbered(3, 1);
    image->setPivot(1, 0);
    canvas.drawImageAt(image.get(), 3, 0);
    canvas.setScale(-1, 1);
    canvas.drawImageAt(image.get(), 3, 1);
    EXPECT_EQ(row(*display, 0)[2], px(1, 1, 0, 255));
    EXPECT_EQ(row(*display, 0)[4], px(3, 1, 0, 255));
    EXPECT_EQ(row(*display, 1)[2], px(3, 1, 0, 255));
    EXPECT_EQ(row(*display, 1)[3], px(2, 1, 0, 255));
    EXPECT_EQ(row(*display, 1)[4], px(1, 1, 0, 255));
    EXPECT_EQ(row(*display, 1)[1], 0u);
    EXPECT_EQ(row(*display, 1)[5], 0u);
}

// Draws a pivoted sprite at (x, y) with the scale onto a fresh 16 x 8 screen.
Ref drawn(Surface* image, float sx, float sy, float x, float y)
{
    Ref d = picture(16, 8, 20);
    DDrawGraphics g(d.get());
    g.setScale(sx, sy);
    g.drawImageAt(image, x, y);
    return d;
}

TEST_F(Renderer, MirroredSpriteHalfOffAnEdgeShowsTheSameColumnsAsUnclipped)
{
    // A 6 x 4 sprite with its pivot at the centre (3, 2), drawn once whole and
    // once half off an edge: the visible part must match the same part of the
    // whole one.
    Ref image = numbered(6, 4);
    image->setPivotMode(1);
    struct Case {
        const char* edge;
        float sx, sy, x, y;
    } cases[] = {
        { "left", -1, 1, 1, 4 },
        { "right", -1, 1, 15, 4 },
        { "top", 1, -1, 8, 1 },
        { "bottom", 1, -1, 8, 7 },
        { "left", -1, -1, 1, 4 },
        { "top", -1, -1, 8, 1 },
        { "right", -2, 1, 14, 4 },
        { "left", -2, -2, 2, 4 },
        { "bottom", -2, -2, 8, 6 },
    };
    for (const Case& c : cases) {
        const float wholeX = 8, wholeY = 4;
        Ref whole = drawn(image.get(), c.sx, c.sy, wholeX, wholeY);
        Ref clipped = drawn(image.get(), c.sx, c.sy, c.x, c.y);
        const int dx = static_cast<int>(wholeX - c.x), dy = static_cast<int>(wholeY - c.y);
        int compared = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) {
                const int wx = x + dx, wy = y + dy;
                const bool inWhole = wx >= 0 && wx < 16 && wy >= 0 && wy < 8;
                const uint32_t expected = inWhole ? whole->at(wx, wy) : 0u;
                if (clipped->at(x, y) != 0u)
                    ++compared;
                EXPECT_EQ(clipped->at(x, y), expected)
                    << c.edge << " edge, scale " << c.sx << "," << c.sy << ", pixel " << x << "," << y;
            }
        EXPECT_GT(compared, 0) << c.edge;
    }
}

TEST_F(Renderer, ValuesThatAreNotFiniteOrTooLargeDrawNothing)
{
    Ref image = picture(2, 2, 2, GuardedSurface::Guard::after, px(1, 2, 3, 255));
    const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
    struct Case {
        const char* what;
        float x, y, sx, sy, rotation;
    } cases[] = {
        { "x infinite", inf, 0, 1, 1, 0 },
        { "y not a number", 0, nan, 1, 1, 0 },
        { "scale infinite", 0, 0, inf, 1, 0 },
        { "scale not a number", 0, 0, 1, nan, 0 },
        { "rotation infinite", 0, 0, 1, 1, inf },
        { "rotation not a number", 0, 0, 1, 1, nan },
        { "x far right", 1e20f, 0, 1, 1, 0 },
        { "y far above", 0, -1e20f, 1, 1, 0 },
        { "scaled far left", -3e9f, 0, 2, 2, 0 },
        { "turned far away", 1e20f, 1e20f, 1, 1, 0.5f },
        // 1 / 1e-40 overflows to infinity: mapping the clipped screen back must not give NaN.
        { "scale too small to invert", 0, -1, 1e-40f, 1, 0 },
    };
    for (const Case& c : cases) {
        Ref d = picture(4, 4);
        DDrawGraphics g(d.get());
        g.setScale(c.sx, c.sy);
        g.rotate(c.rotation);
        g.drawImageAt(image.get(), c.x, c.y);
        for (int y = 0; y < 4; ++y)
            EXPECT_EQ(row(*d, y), std::vector<uint32_t>(4, 0u)) << c.what;
    }
}

TEST_F(Renderer, BlitsLeftWithoutPixelsDrawNothingAtAGuardPage)
{
    // Each case empties a rectangle only after the fraction step or the
    // truncation; the pictures end (or begin) at an untouchable page.
    for (auto guard : { GuardedSurface::Guard::after, GuardedSurface::Guard::before }) {
        Ref d = picture(16, 8, 16, guard, px(9, 9, 9, 9));
        DDrawGraphics g(d.get());
        // A bubble leaving the top in sub-pixel mode: D from -7.6 clipped to 0,
        // its source top 7.6 moves on to 8.6, leaving no row.
        Ref bubble = numbered(8, 8, guard);
        g.setPixelSnap(3);
        g.drawImageAt(bubble.get(), 2.0f, -7.6f);
        // A mirrored sprite at scale 2 with one screen column left: its source
        // span is [0, 0.5), no whole column.
        g.setPixelSnap(0);
        g.setScale(-2, 1);
        Ref sprite = numbered(4, 2, guard);
        g.drawImageAt(sprite.get(), -7, 0);
        // A 0 x 0 image at a fractional position.
        g.setScale(1, 1);
        g.setPixelSnap(3);
        Ref empty = picture(0, 0, 0, guard);
        g.drawImageAt(empty.get(), 3.5f, 2.5f);
        for (int y = 0; y < 8; ++y)
            EXPECT_EQ(row(*d, y), std::vector<uint32_t>(16, px(9, 9, 9, 9))) << y;
    }
}

TEST_F(Renderer, RotatedBlitGoesThroughTheQuad)
{
    // A quarter turn about the pivot (0, 0) at (2, 1). In float the corners
    // land a hair off whole pixels: (2, 1), (1.99999988, 3), (0.99999994, 3),
    // (1, 0.99999994). The top vertex is the last, its y truncates to 0, and
    // the two scanlines hold the spans [1, 2) and [0, 1).
    Ref image = numbered(2, 1);
    canvas.rotate(static_cast<float>(M_PI / 2));
    canvas.drawImageAt(image.get(), 2, 1);
    int drawn = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            drawn += display->at(x, y) != 0u;
    EXPECT_EQ(drawn, 2);
    EXPECT_EQ(display->at(1, 0), px(1, 1, 0, 255));
    EXPECT_EQ(display->at(0, 1), px(2, 1, 0, 255));
}

TEST_F(Renderer, ShapesUseTheTintAtTheOpacityAndClipToTheScreen)
{
    // Tint (1, 0.5, 0) at 0.5: B 0, G 127, R 255, A 127; k = 127 x 255 >> 4 = 2024
    // onto opaque black gives R 126, G 62, A 191.
    const uint32_t black = px(0, 0, 0, 255), mixed = px(0, 62, 126, 191);
    Ref d = picture(4, 3, 6, GuardedSurface::Guard::after, black);
    DDrawGraphics g(d.get());
    g.setTint(1, 0.5f, 0);
    g.setOpacity(0.5f);
    g.translate(1.7f, 1.2f);
    g.fillRect(2.9f, 5); // {1, 1, 3, 6} clipped to {1, 1, 3, 3}
    EXPECT_EQ(row(*d, 0), (std::vector<uint32_t> { black, black, black, black }));
    EXPECT_EQ(row(*d, 1), (std::vector<uint32_t> { black, mixed, mixed, black }));
    EXPECT_EQ(row(*d, 2), (std::vector<uint32_t> { black, mixed, mixed, black }));

    // An outline partly off the left: drawn at the screen edge.
    Ref o = picture(4, 3, 4, GuardedSurface::Guard::after, black);
    DDrawGraphics og(o.get());
    og.setTint(0, 0, 0);
    og.setOpacity(1);
    og.translate(-2, 0);
    og.drawRect(4, 3); // {-2, 0, 2, 3} clipped to {0, 0, 2, 3}
    const uint32_t ink = px(0, 0, 0, 255);
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(row(*o, y), (std::vector<uint32_t> { ink, ink, black, black }));

    // Width 0 or non-finite sizes: nothing, not even a lock.
    const int locks = d->locks();
    g.fillRect(0, 5);
    g.drawRect(3, 0);
    g.fillRect(std::nanf(""), 2);
    g.drawRect(1e30f, 2); // held at 2^24: clipped to the screen, drawn
    EXPECT_EQ(d->locks(), locks + 1);
}

TEST_F(Renderer, LineMovesByTheTruncatedTranslation)
{
    Ref d = picture(6, 4);
    DDrawGraphics g(d.get());
    g.setTint(0, 0, 1);
    g.translate(1.9f, 0.5f);
    g.drawLine(Float2(0, 0), Float2(4, 2)); // (1, 0) to (5, 2)
    std::vector<std::pair<int, int>> plotted;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            if (d->at(x, y))
                plotted.emplace_back(x, y);
    EXPECT_EQ(plotted, (std::vector<std::pair<int, int>> { { 1, 0 }, { 2, 1 }, { 3, 1 }, { 4, 2 } }));
    EXPECT_EQ(d->at(1, 0), px(255, 0, 0, 255)); // the tint's blue is byte B
}

TEST_F(Renderer, BlitStatisticsCountDestinationPixels)
{
    resetBlitStats();
    Ref image = numbered(3, 2);
    canvas.drawImageAt(image.get(), 0, 0);
    canvas.drawImageAt(image.get(), 14, 7); // clipped to 2 x 1
    canvas.fillRect(4, 4); // shapes are not counted
    EXPECT_EQ(blitTimer().pixels, 8u);
    // Turned: scale y x scale x x the source size; mirrored on one axis the
    // quad fills nothing and counts nothing.
    canvas.rotate(0.5f);
    canvas.drawImageAt(image.get(), 8, 4);
    EXPECT_EQ(blitTimer().pixels, 14u);
    canvas.setScale(-1, 1);
    canvas.drawImageAt(image.get(), 8, 4);
    EXPECT_EQ(blitTimer().pixels, 14u);
    // The fake clock stood still: no time, an infinite rate.
    EXPECT_TRUE(std::isinf(getBlitFillRate()));
    resetBlitStats();
    EXPECT_EQ(blitTimer().pixels, 0u);
}

TEST_F(Renderer, PerfTimerAccumulatesIntervals)
{
    PerfTimer t;
    t.start();
    clock.advanceMicros(1500);
    EXPECT_DOUBLE_EQ(t.seconds(), 0.0015); // while running, and it keeps running
    clock.advanceMicros(500);
    t.stop();
    EXPECT_DOUBLE_EQ(t.seconds(), 0.002);
    t.stop(); // not running: nothing
    clock.advanceMicros(7000);
    t.start();
    clock.advanceMicros(1000);
    t.stop();
    EXPECT_DOUBLE_EQ(t.seconds(), 0.003);
    // Starting a running timer starts it afresh: what it held is lost.
    t.start();
    clock.advanceMicros(100);
    t.start();
    clock.advanceMicros(200);
    t.stop();
    EXPECT_DOUBLE_EQ(t.seconds(), 0.0002);

    resetBlitStats();
    blitTimer().pixels = 1000;
    blitTimer().timer.start();
    clock.advanceMicros(250);
    blitTimer().timer.stop();
    EXPECT_DOUBLE_EQ(getBlitFillRate(), 4e6);
    resetBlitStats();
}

TEST_F(Renderer, RandomBlitsStayInsideTheirPictures)
{
    // Images and screen sit against untouchable pages; every lock is checked to
    // lie inside its picture. QZ_RENDER_SEED=<seed> repeats a run.
    const char* env = std::getenv("QZ_RENDER_SEED");
    const uint64_t seed = env && *env ? std::strtoull(env, nullptr, 10) : 4242;
    std::cout << "random blits: seed " << seed << "\n";
    std::mt19937_64 rng(seed);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    engine::RefPtr<WaveEffect> wave(new WaveEffect());
    for (int c = 0; c < 3000; ++c) {
        const auto guard = pick(0, 1) ? GuardedSurface::Guard::after : GuardedSurface::Guard::before;
        Ref d = picture(pick(1, 24), pick(1, 12), 0, guard);
        Ref image = numbered(pick(0, 9), pick(0, 9), guard);
        image->setPivot(pick(-3, 12), pick(-3, 12));
        image->setAlphaType(pick(0, 2), static_cast<uint8_t>(pick(0, 255)));
        DDrawGraphics g(d.get());
        g.setPixelSnap(pick(0, 3));
        const float scales[] = { 1.0f, -1.0f, 2.0f, -2.0f, 0.5f, -0.37f, 3.3f, 1e-3f, 1e6f };
        g.setScale(scales[pick(0, 8)], scales[pick(0, 8)]);
        if (pick(0, 5) == 0)
            g.rotate(uniform(-7.0f, 7.0f));
        if (pick(0, 3) == 0)
            g.setOpacity(uniform(-0.5f, 1.5f));
        if (pick(0, 3) == 0)
            g.addToAddColor(uniform(-2, 2), uniform(-2, 2), uniform(-2, 2));
        if (pick(0, 3) == 0) {
            wave->setAmplitude(uniform(0.0f, 20.0f));
            wave->setPhase(uniform(-50.0f, 50.0f));
            g.setEffect(wave.get());
        }
        const float x = uniform(-30.0f, 50.0f), y = uniform(-30.0f, 40.0f);
        const int w = image->getWidth(), h = image->getHeight();
        if (w > 0 && h > 0 && pick(0, 1)) {
            const int l = pick(0, w - 1), t = pick(0, h - 1);
            g.drawImageRect(image.get(), IntRect(l, t, pick(l, w), pick(t, h)), x, y);
        } else {
            g.drawImageAt(image.get(), x, y);
        }
        if (HasFailure()) {
            ADD_FAILURE() << "case " << c << " of seed " << seed;
            return;
        }
    }
}

TEST_F(Renderer, CollisionRectDebugDrawFillsItAtFortyPercent)
{
    // Tint (1, 0, 0) at 0.4: A = (int)(0.4 x 255) = 102, k = 102 x 255 >> 4 = 1625
    // onto opaque black: R 255 x 26000 >> 16 = 101, A 255 + floor(-153 x 26000 / 65536) = 194.
    const uint32_t black = px(0, 0, 0, 255), red = px(0, 0, 101, 194);
    Ref d = picture(8, 4, 8, GuardedSurface::Guard::after, black);
    DDrawGraphics g(d.get());
    g.translate(1, 0);
    g.setOpacity(0.5f);
    g.setScale(3, 3);
    CollisionRect box;
    box.set(1, 1, 4, 3);
    box.debugDraw(g, 1, 0, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
            EXPECT_EQ(d->at(x, y), inside ? red : black) << x << "," << y;
        }
    EXPECT_EQ(g.top().translate.x, 1.0f); // the state is popped again
    EXPECT_EQ(g.opacity(), 0.5f);
    EXPECT_EQ(g.scaleX(), 3.0f);
}

TEST_F(Renderer, ScaledSpriteClippedAtAnEdgeStretchesTheTruncatedSource)
{
    // A 4 x 1 image at scale 2 from x = -3: D [-3, 5) clips to [0, 5), which maps
    // back to source [1.5, 4), locked as [1, 4): three columns stretched over
    // five read 1, 1, 2, 2, 3, where the unclipped sprite shows 1, 2, 2, 3, 3.
    Ref image = numbered(4, 1);
    Ref d = picture(8, 2);
    DDrawGraphics g(d.get());
    g.setScale(2, 2);
    g.drawImageAt(image.get(), -3, 0);
    const int blue[5] = { 2, 2, 3, 3, 4 };
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(d->at(x, 0), px(blue[x], 1, 0, 255)) << x;
    EXPECT_EQ(d->at(5, 0), 0u);
}

TEST_F(Renderer, ClipLineAHairOffAPixelShowsTheFirstWholeSourceRowsAndNothingPast)
{
    // A 16 x 16 sprite pivoted at its centre (8, 8) whose clip line falls a
    // few ten-millionths of a pixel off a source pixel boundary. In floats
    // 8 - 4.9e-7 is 8 - 2^-21 and 8 + 4.9e-7 is 8 + 2^-20; 8 + 2.4e-7 is 8
    // and 8 - 2.4e-7 is 8 - 2^-21. So the source edge 8 - 2^-21 moves on to
    // the first whole row (or column) 8, which lands on screen row 0 at 2^-21:
    // no sub-pixel shift, and rows 8 to 15 show on rows 0 to 7. At (-2.4e-7,
    // 4.9e-7) the source's left edge 8 is whole already, and the sprite's
    // right edge on the screen, 8 - 2^-21, leaves columns 0 to 6 for source
    // columns 8 to 14.
    // At a scale a hair off 1, which draws unscaled, the edges the screen
    // does not cut map back a hair off the source's first row and column.
    // At 1 - 2^-24 from (639, 300): the corner lands on (631, 292) and
    // 1 / scale rounds to 1 + 2^-23, so screen column 631 maps back to
    // -8 x (1 + 2^-23) + 8 = -2^-20, and row 292 likewise. At 1 + 2^-23 from
    // (300, 479): 1 / scale is 1 - 2^-23, and (292, 471) maps back to 2^-20.
    // Either way the sprite shows from its first row and column on, as at
    // scale 1, up to the window's edge.
    const float below = std::nextafter(1.0f, 0.0f), above = std::nextafter(1.0f, 2.0f);
    struct Case {
        float x, y;
        int snap;
        float scale;
        int left, top, right, bottom; // the screen rectangle drawn
        int sourceLeft, sourceTop; // the source pixel at its top left
    } cases[] = {
        { -2.44937837e-07f, 4.89875674e-07f, 3, 1, 0, 0, 7, 8, 8, 8 },
        { 300, 4.9e-7f, 2, 1, 292, 0, 308, 8, 0, 8 },
        { 4.9e-7f, 200, 1, 1, 0, 192, 8, 208, 8, 0 },
        { 639, 300, 0, below, 631, 292, 640, 308, 0, 0 },
        { 300, 479, 0, above, 292, 471, 308, 480, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.x << ", " << c.y << ", snap " << c.snap << ", scale "
                                        << std::setprecision(9) << c.scale);
        Ref image = numbered(16, 16);
        image->setPivotMode(1);
        Ref screen = picture(640, 480);
        DDrawGraphics g(screen.get());
        g.setPixelSnap(c.snap);
        g.setScale(c.scale, c.scale);
        g.drawImageAt(image.get(), c.x, c.y);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                const uint32_t expected
                    = inside ? px(x - c.left + c.sourceLeft + 1, y - c.top + c.sourceTop + 1, 0, 255) : 0u;
                if (screen->at(x, y) != expected) {
                    ADD_FAILURE() << "pixel " << x << ", " << y << ": " << std::hex << screen->at(x, y)
                                  << " for " << expected;
                    return;
                }
            }
    }
}

// How one blit of the edge table draws, besides its position.
struct EdgeBlit {
    const char* family;
    int alphaType;
    float add; // to the add colour's red
    int snap;
    float scale; // on both axes
    WaveEffect* wave;
};

// The positions on one axis where a window edge cuts an image span of size
// source pixels pivoted at p and drawn a screen pixels a source pixel: with
// k source pixels beyond the edge for each k, and a hair either side.
std::vector<float> cutPositions(bool nearEdge, int size, float p, float a, float extent)
{
    std::vector<float> positions;
    for (int k = 0; k <= size; ++k) {
        const float kf = static_cast<float>(k), sf = static_cast<float>(size);
        const float cut = nearEdge ? (p - kf) * a : extent + (kf - sf + p) * a;
        const float below = std::nextafter(cut, -1e9f), above = std::nextafter(cut, 1e9f);
        for (float at : { cut, below, std::nextafter(below, -1e9f), above, std::nextafter(above, 1e9f),
                 cut - 2.44937837e-07f, cut + 2.44937837e-07f, cut - 4.89875674e-07f, cut + 4.89875674e-07f })
            positions.push_back(at);
    }
    return positions;
}

// Draws the part of the image at (x, y) and tells what is wrong with the
// locks it took (the guards and the pictures' own checks fail by
// themselves): the image's must lie inside the part, and an unscaled blit's
// must be as large as the screen's. Empty when nothing is.
std::string badLocks(GuardedSurface& screen, GuardedSurface& image, const IntRect& part, const EdgeBlit& blit,
    float x, float y)
{
    const int screenLocks = screen.locks(), imageLocks = image.locks();
    {
        DDrawGraphics g(&screen);
        g.setPixelSnap(blit.snap);
        g.setScale(blit.scale, blit.scale);
        g.addToAddColor(blit.add, 0, 0);
        g.setEffect(blit.wave);
        g.drawImageRect(&image, part, x, y);
    }
    if (screen.locks() == screenLocks || image.locks() == imageLocks)
        return "";
    const IntRect &read = image.lastLock(), &drawn = screen.lastLock();
    const bool inside = read.left >= part.left && read.top >= part.top && read.right <= part.right
        && read.bottom <= part.bottom;
    const bool sameSize
        = blit.scale != 1 || (read.width() == drawn.width() && read.height() == drawn.height());
    if (inside && sameSize)
        return "";
    std::ostringstream out;
    out << "read " << read.left << "," << read.top << " - " << read.right << "," << read.bottom << ", drawn "
        << drawn.left << "," << drawn.top << " - " << drawn.right << "," << drawn.bottom;
    return out.str();
}

TEST_F(Renderer, AnEdgeCuttingAnImageAnywhereReadsOnlyTheImage)
{
    // Every unrotated kind of blit with one window edge cutting the image at
    // each whole source pixel and a hair either side of it, the other axis
    // inside the window on a whole pixel or half way. The images end (or
    // begin) at an untouchable page.
    constexpr int screenWidth = 50, screenHeight = 40;
    struct Source {
        int width, height;
        IntRect part;
    } sources[] = {
        { 1, 1, { 0, 0, 1, 1 } },
        { 3, 2, { 0, 0, 3, 2 } },
        { 5, 7, { 0, 0, 5, 7 } },
        { 16, 16, { 0, 0, 16, 16 } },
        { 16, 16, { 3, 2, 12, 13 } },
    };
    engine::RefPtr<WaveEffect> wave(new WaveEffect());
    wave->setAmplitude(3);
    std::vector<EdgeBlit> blits;
    for (int snap = 0; snap < 4; ++snap) {
        for (float scale : { 1.0f, -1.0f, 2.0f, 0.5f, -1.5f, 0.37f, 1e-3f, -1e-5f, 3e-5f }) {
            blits.push_back({ "copy", Surface::AlphaNone, 0, snap, scale, nullptr });
            blits.push_back({ "alpha test", Surface::AlphaTest, 0, snap, scale, nullptr });
            blits.push_back({ "blend", Surface::AlphaBlend, 0, snap, scale, nullptr });
            blits.push_back({ "tint", Surface::AlphaNone, 0.5f, snap, scale, nullptr });
        }
        blits.push_back({ "copy", Surface::AlphaNone, 0, snap, 1, wave.get() });
        blits.push_back({ "blend", Surface::AlphaBlend, 0, snap, 1, wave.get() });
    }
    const char* edges[] = { "left", "top", "right", "bottom" };
    for (auto guard : { GuardedSurface::Guard::after, GuardedSurface::Guard::before }) {
        Ref screen = picture(screenWidth, screenHeight, screenWidth, guard);
        for (const Source& source : sources) {
            Ref image = numbered(source.width, source.height, guard);
            for (int pivotMode : { 0, 1 }) {
                image->setPivot(0, 0);
                image->setPivotMode(pivotMode);
                const Pivot pivot = image->getPivot();
                for (const EdgeBlit& blit : blits) {
                    image->setAlphaType(blit.alphaType, 0x80);
                    const float a = std::fabs(blit.scale);
                    for (int edge = 0; edge < 4; ++edge) {
                        const bool horizontal = edge % 2 == 0;
                        const IntRect& part = source.part;
                        const std::vector<float> cuts
                            = cutPositions(edge < 2, horizontal ? part.width() : part.height(),
                                static_cast<float>(horizontal ? pivot.x : pivot.y), a,
                                static_cast<float>(horizontal ? screenWidth : screenHeight));
                        // The other axis centred in the window, then half a pixel on.
                        const float otherSize = static_cast<float>(horizontal ? part.height() : part.width());
                        const float otherExtent = static_cast<float>(horizontal ? screenHeight : screenWidth);
                        const float centred = (otherExtent - otherSize * a) / 2
                            + static_cast<float>(horizontal ? pivot.y : pivot.x) * a;
                        for (float other : { centred, centred + 0.5f })
                            for (float at : cuts) {
                                const float x = horizontal ? at : other, y = horizontal ? other : at;
                                const std::string fault = badLocks(*screen, *image, part, blit, x, y);
                                if (!fault.empty() || HasFailure()) {
                                    ADD_FAILURE()
                                        << source.width << " x " << source.height << " image, part "
                                        << part.left << "," << part.top << " - " << part.right << ","
                                        << part.bottom << ", pivot mode " << pivotMode << ", " << blit.family
                                        << (blit.wave ? " with a wave" : "") << ", snap " << blit.snap
                                        << ", scale " << blit.scale << ", " << edges[edge] << " edge at "
                                        << std::setprecision(9) << x << ", " << y << ": " << fault;
                                    return;
                                }
                            }
                    }
                }
            }
        }
    }
}

} // namespace
