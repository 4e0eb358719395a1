// Hand-computed results of the blit kernels: each expected pixel worked out
// from the kernel rules, never taken from a run.
#include "platform/BlitKernels.h"
#include "platform/Matrix3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

uint32_t px(int b, int g, int r, int a)
{
    return static_cast<uint32_t>(b) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(r) << 16
        | static_cast<uint32_t>(a) << 24;
}

// A picture of width x height pixels, rows pitch pixels apart, filled with one
// pixel; the columns past the width show any write outside the rectangle.
struct Picture {
    Picture(int width, int height, uint32_t fill, int pitch = 0)
        : width(width)
        , height(height)
        , pitch(pitch ? pitch : width)
        , data(static_cast<size_t>(this->pitch) * height, fill)
    {
    }
    LockedPixels view() { return { width, height, pitch, data.data() }; }
    uint32_t& at(int x, int y) { return data[static_cast<size_t>(y) * pitch + x]; }
    std::vector<uint32_t> row(int y) const
    {
        return { data.begin() + static_cast<long>(y) * pitch,
            data.begin() + static_cast<long>(y) * pitch + pitch };
    }
    int width, height, pitch;
    std::vector<uint32_t> data;
};

// One source pixel onto one destination pixel through a plain kernel.
uint32_t blendOne(uint32_t d, uint32_t s, uint8_t opacity)
{
    LockedPixels dst { 1, 1, 1, &d }, src { 1, 1, 1, &s };
    blitBlend(dst, src, opacity);
    return d;
}
uint32_t alphaTestOne(uint32_t d, uint32_t s, uint8_t threshold)
{
    LockedPixels dst { 1, 1, 1, &d }, src { 1, 1, 1, &s };
    blitAlphaTest(dst, src, threshold);
    return d;
}
uint32_t tintOne(uint32_t d, uint32_t s, TintParams t)
{
    LockedPixels dst { 1, 1, 1, &d }, src { 1, 1, 1, &s };
    blitTint(dst, src, t);
    return d;
}

struct OneCase {
    const char* what;
    uint32_t dst, src;
    int param;
    uint32_t expected;
};

TEST(BlitKernels, BlendOfOnePixel)
{
    const OneCase cases[] = {
        // k = 128 x 255 >> 4 = 2040: B 200 x 16 x 2040 >> 16 = 99, G 49, A 255 - 64.
        { "half alpha onto opaque black", px(0, 0, 0, 255), px(200, 100, 0, 128), 255, px(99, 49, 0, 191) },
        { "alpha 255 at opacity 255 copies", px(1, 2, 3, 4), px(200, 100, 50, 255), 255,
            px(200, 100, 50, 255) },
        { "alpha 0 leaves the destination", px(1, 2, 3, 4), px(200, 100, 50, 0), 255, px(1, 2, 3, 4) },
        { "alpha 1 at opacity 15: k is 0", px(1, 2, 3, 4), px(200, 100, 50, 1), 15, px(1, 2, 3, 4) },
        { "opacity 0 leaves the destination", px(1, 2, 3, 4), px(200, 100, 50, 255), 0, px(1, 2, 3, 4) },
        // k = 15: 255 x 240 >> 16 = 0 upward, but -255 x 240 >> 16 = -1 downward.
        { "alpha 1, rising channels stay", px(0, 0, 0, 0), px(255, 255, 255, 1), 255, px(0, 0, 0, 0) },
        { "alpha 1, falling channels floor", px(255, 255, 255, 255), px(0, 0, 0, 1), 255,
            px(254, 254, 254, 254) },
        // k = 255 x 254 >> 4 = 4048: 100 x 64768 >> 16 = 98, 255 x 64768 >> 16 = 252.
        { "alpha 255 at opacity 254 blends", px(0, 0, 0, 0), px(100, 0, 0, 255), 254, px(98, 0, 0, 252) },
    };
    for (const OneCase& c : cases)
        EXPECT_EQ(blendOne(c.dst, c.src, static_cast<uint8_t>(c.param)), c.expected) << c.what;
}

TEST(BlitKernels, AlphaTestIsStrictlyGreater)
{
    const uint32_t d = px(9, 9, 9, 9);
    const OneCase cases[] = {
        { "128 at threshold 128 is not drawn", d, px(1, 2, 3, 128), 128, d },
        { "129 at threshold 128 is drawn whole", d, px(1, 2, 3, 129), 128, px(1, 2, 3, 129) },
        { "0 at threshold 0 is not drawn", d, px(1, 2, 3, 0), 0, d },
        { "1 at threshold 0 is drawn", d, px(1, 2, 3, 1), 0, px(1, 2, 3, 1) },
        { "255 at threshold 255 is not drawn", d, px(1, 2, 3, 255), 255, d },
        { "255 at threshold 254 is drawn", d, px(1, 2, 3, 255), 254, px(1, 2, 3, 255) },
    };
    for (const OneCase& c : cases)
        EXPECT_EQ(alphaTestOne(c.dst, c.src, static_cast<uint8_t>(c.param)), c.expected) << c.what;
}

TEST(BlitKernels, TintOfOnePixel)
{
    struct Case {
        const char* what;
        uint32_t dst, src;
        TintParams tint;
        uint32_t expected;
    } cases[] = {
        // f = div255(255 x 255) = 255 and div255(x x 255) = x: the source colours, D.A kept.
        { "no add at full opacity gives the source", px(20, 40, 60, 77), px(100, 50, 200, 255),
            { 0, 0, 0, 255 }, px(100, 50, 200, 77) },
        { "add0 reaches blue and saturates", px(0, 0, 0, 0), px(10, 10, 10, 255), { 255, 0, 0, 255 },
            px(255, 10, 10, 0) },
        { "a negative add clamps at 0", px(50, 50, 50, 50), px(0, 0, 0, 255), { -1024, 0, 0, 255 },
            px(0, 0, 0, 50) },
        { "alpha 0 gives f = 0: unchanged", px(20, 40, 60, 77), px(100, 50, 200, 0), { 255, 255, 255, 255 },
            px(20, 40, 60, 77) },
        { "opacity 0 gives f = 0: unchanged", px(20, 40, 60, 77), px(100, 50, 200, 255), { 255, 255, 255, 0 },
            px(20, 40, 60, 77) },
        // f = div255(128 x 255) = 128. B: div255(90 x 128) = 45; G: div255(-20 x 128) = -10;
        // R: div255(140 x 128) = 70.
        { "half alpha with mixed adds", px(20, 40, 60, 77), px(100, 50, 200, 128), { 10, -30, 0, 255 },
            px(65, 30, 130, 77) },
        // f = div255(1 x 255) = 1: div255((0 + 65536 - 0) x 1) = 257, clamped.
        { "the largest add at the smallest factor", px(0, 0, 0, 0), px(0, 0, 0, 1), { 65536, 0, 0, 255 },
            px(255, 0, 0, 0) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(tintOne(c.dst, c.src, c.tint), c.expected) << c.what;
}

TEST(BlitKernels, PlainKernelsStayInsideTheRectangleOfWidePitches)
{
    // 3 x 2 rectangles in pictures with pitches 5 and 4: the columns past the
    // width keep their fill.
    const uint32_t fill = px(7, 7, 7, 7);
    Picture src(3, 2, 0, 4);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            src.at(x, y) = px(10 * x, 10 * y, 0, 255);
    Picture copied(3, 2, fill, 5), blended(3, 2, fill, 5);
    blitCopy(copied.view(), src.view());
    blitBlend(blended.view(), src.view(), 255);
    for (Picture* p : { &copied, &blended })
        for (int y = 0; y < 2; ++y)
            EXPECT_EQ(p->row(y),
                (std::vector<uint32_t> {
                    px(0, 10 * y, 0, 255), px(10, 10 * y, 0, 255), px(20, 10 * y, 0, 255), fill, fill }));
}

TEST(BlitKernels, CopyMovesEveryByteAsOneBlockOrRowByRow)
{
    Picture src(4, 3, 0);
    for (size_t i = 0; i < src.data.size(); ++i)
        src.data[i] = 0x01020304u * static_cast<uint32_t>(i + 1);
    Picture block(4, 3, 0);
    blitCopy(block.view(), src.view());
    EXPECT_EQ(block.data, src.data);
    Picture rows(4, 3, 0xFFFFFFFFu, 6);
    blitCopy(rows.view(), src.view());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(rows.at(x, y), x < 4 ? src.at(x, y) : 0xFFFFFFFFu);
}

// The source columns a scaled copy reads, one destination row.
std::vector<int> scaledColumns(int srcWidth, int dstWidth, int mirror)
{
    Picture src(srcWidth, 1, 0);
    for (int x = 0; x < srcWidth; ++x)
        src.at(x, 0) = static_cast<uint32_t>(x);
    Picture dst(dstWidth, 1, 0xFFFFFFFFu);
    blitCopyScaled(dst.view(), src.view(), mirror);
    return { dst.data.begin(), dst.data.end() };
}

TEST(BlitKernels, ScaledReadsNearestColumnsFromTheMirroredSide)
{
    struct Case {
        int srcWidth, dstWidth, mirror;
        std::vector<int> columns;
    } cases[] = {
        { 2, 5, 0, { 0, 0, 0, 1, 1 } }, { 2, 5, mirrorX, { 1, 1, 1, 0, 0 } },
        { 5, 2, 0, { 0, 2 } }, // floor(j x 5 / 2)
        { 5, 2, mirrorX, { 4, 2 } }, { 1, 3, 0, { 0, 0, 0 } }, { 3, 3, mirrorX, { 2, 1, 0 } },
        { 2, 5, mirrorY, { 0, 0, 0, 1, 1 } }, // a vertical mirror leaves the columns
    };
    for (const Case& c : cases)
        EXPECT_EQ(scaledColumns(c.srcWidth, c.dstWidth, c.mirror), c.columns)
            << c.srcWidth << " onto " << c.dstWidth << " mirror " << c.mirror;
}

TEST(BlitKernels, ScaledRowsFollowTheHeightsAndTheVerticalMirror)
{
    Picture src(1, 3, 0);
    for (int y = 0; y < 3; ++y)
        src.at(0, y) = static_cast<uint32_t>(y);
    for (int mirror : { 0, mirrorY }) {
        Picture dst(1, 5, 0xFFFFFFFFu);
        blitCopyScaled(dst.view(), src.view(), mirror);
        // floor(j x 3 / 5) for j = 0..4 is 0, 0, 1, 1, 2.
        const std::vector<uint32_t> expected
            = mirror ? std::vector<uint32_t> { 2, 2, 1, 1, 0 } : std::vector<uint32_t> { 0, 0, 1, 1, 2 };
        EXPECT_EQ(dst.data, expected) << "mirror " << mirror;
    }
}

TEST(BlitKernels, ScaledBlendAndTintApplyTheirOperation)
{
    Picture src(1, 1, px(200, 100, 0, 128));
    Picture blended(2, 1, px(0, 0, 0, 255)), tinted(2, 1, px(20, 40, 60, 77));
    blitBlendScaled(blended.view(), src.view(), 0, 255);
    EXPECT_EQ(blended.data, (std::vector<uint32_t> { px(99, 49, 0, 191), px(99, 49, 0, 191) }));
    Picture tintSrc(1, 1, px(100, 50, 200, 128));
    blitTintScaled(tinted.view(), tintSrc.view(), mirrorX, { 10, -30, 0, 255 });
    EXPECT_EQ(tinted.data, (std::vector<uint32_t> { px(65, 30, 130, 77), px(65, 30, 130, 77) }));
    Picture tested(2, 1, 5);
    Picture testSrc(2, 1, 0);
    testSrc.at(0, 0) = px(1, 1, 1, 128);
    testSrc.at(1, 0) = px(2, 2, 2, 129);
    blitAlphaTestScaled(tested.view(), testSrc.view(), mirrorX, 128);
    EXPECT_EQ(tested.data, (std::vector<uint32_t> { px(2, 2, 2, 129), 5 }));
}

TEST(BlitKernels, SubpixelShiftRight)
{
    // fx 127, fy 0: wR = div255(127 x 255) = 127, wB = wD = 0. Each pixel gives
    // C x 127 >> 8 to its right; the last column gets only what comes from the
    // left, and the last row is the (empty) carry row.
    Picture src(3, 2, 0);
    src.at(0, 0) = px(200, 100, 0, 255);
    src.at(1, 0) = px(0, 50, 255, 255);
    Picture copied(3, 2, px(9, 9, 9, 9));
    blitCopySubpixel(copied.view(), src.view(), 127, 0);
    // toR0 = (99, 49, 0, 126), own0 = (101, 51, 0, 129);
    // toR1 = (0, 24, 126, 126), own1 = (0, 26, 129, 129), pixel1 = own1 + toR0.
    EXPECT_EQ(copied.row(0),
        (std::vector<uint32_t> { px(101, 51, 0, 129), px(99, 75, 129, 255), px(0, 24, 126, 126) }));
    EXPECT_EQ(copied.row(1), (std::vector<uint32_t> { 0, 0, 0 }));

    // The alpha test looks at the resampled alpha: 129 and 255 pass 128, 126 and 0 do not.
    Picture tested(3, 2, px(9, 9, 9, 9));
    blitAlphaTestSubpixel(tested.view(), src.view(), 127, 0, 128);
    EXPECT_EQ(
        tested.row(0), (std::vector<uint32_t> { px(101, 51, 0, 129), px(99, 75, 129, 255), px(9, 9, 9, 9) }));
    EXPECT_EQ(tested.row(1), (std::vector<uint32_t> { px(9, 9, 9, 9), px(9, 9, 9, 9), px(9, 9, 9, 9) }));
}

TEST(BlitKernels, SubpixelShiftDownCarriesToTheNextRow)
{
    // fx 0, fy 128: wB = div255(255 x 128) = 128. Column 0 gives half of each
    // pixel to the row below; the last row is what the carry row holds.
    Picture src(2, 3, 0);
    src.at(0, 0) = px(255, 0, 0, 255);
    src.at(0, 1) = px(0, 255, 0, 255);
    Picture dst(2, 3, px(9, 9, 9, 9));
    blitCopySubpixel(dst.view(), src.view(), 0, 128);
    EXPECT_EQ(dst.row(0), (std::vector<uint32_t> { px(128, 0, 0, 128), 0 }));
    EXPECT_EQ(dst.row(1), (std::vector<uint32_t> { px(127, 128, 0, 255), 0 }));
    EXPECT_EQ(dst.row(2), (std::vector<uint32_t> { px(0, 127, 0, 127), 0 }));
}

TEST(BlitKernels, SubpixelDiagonalCarryLandsBelowRight)
{
    // fx = fy = 254: wD = div255(64516) = 253, wB = wR = div255(254) = 1.
    // White gives 255 x 253 >> 8 = 252 below right and keeps 3.
    Picture src(2, 2, 0);
    src.at(0, 0) = px(255, 255, 255, 255);
    Picture dst(2, 2, px(9, 9, 9, 9));
    blitCopySubpixel(dst.view(), src.view(), 254, 254);
    EXPECT_EQ(dst.data, (std::vector<uint32_t> { px(3, 3, 3, 3), 0, 0, px(252, 252, 252, 252) }));

    // Blend takes the resampled alpha: k = 3 x 255 >> 4 = 47 onto opaque black
    // gives A = 255 + floor(-252 x 752 / 65536) = 252; k = 252 x 255 >> 4 = 4016 below right.
    Picture blended(2, 2, px(0, 0, 0, 255));
    blitBlendSubpixel(blended.view(), src.view(), 254, 254, 255);
    // 252 x 64256 >> 16 = 247 for the colours; A: 255 + floor(-3 x 64256 / 65536) = 252.
    EXPECT_EQ(blended.data,
        (std::vector<uint32_t> {
            px(0, 0, 0, 252), px(0, 0, 0, 255), px(0, 0, 0, 255), px(247, 247, 247, 252) }));
}

TEST(BlitKernels, SubpixelSingleRowGetsOnlyTheEmptyCarry)
{
    Picture src(3, 1, px(200, 200, 200, 255));
    Picture copied(3, 1, px(9, 9, 9, 9)), blended(3, 1, px(9, 9, 9, 9));
    blitCopySubpixel(copied.view(), src.view(), 100, 100);
    blitBlendSubpixel(blended.view(), src.view(), 100, 100, 255);
    EXPECT_EQ(copied.data, (std::vector<uint32_t> { 0, 0, 0 }));
    EXPECT_EQ(blended.data, (std::vector<uint32_t>(3, px(9, 9, 9, 9))));
}

TEST(BlitKernels, WaveShiftsAndMixesEachRow)
{
    // Amplitude 2.25 with sin = 1 (phase pi/2, frequency 0): d = 4.5, e = 4,
    // g = (int)(255 - 0.5 x 255) = 127. Source blue 0, 10, ..., 70: the row reads
    // columns 4, 5, 6, 7, 7, 7, 7, 7 and mixes in 127/256 of the previous one.
    Picture src(8, 1, 0);
    for (int x = 0; x < 8; ++x)
        src.at(x, 0) = px(10 * x, 0, 0, 255);
    Picture dst(8, 1, 0);
    blitCopyWave(dst.view(), src.view(), { 2.25f, 0.0f, 1.5707964f, 0 });
    const int blue[8] = { 40, 45, 55, 65, 70, 70, 70, 70 };
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(dst.at(x, 0), px(blue[x], 0, 0, 255)) << "column " << x;
}

TEST(BlitKernels, WaveAtAWholeShiftTakesMostOfThePreviousPixel)
{
    // Amplitude 0: d = 0, e = 0, g = 255. Each pixel is its source less 255/256
    // of itself plus 255/256 of its left neighbour: 200, 100 gives 200, 1 + 199.
    Picture src(2, 1, 0);
    src.at(0, 0) = px(200, 0, 0, 0);
    src.at(1, 0) = px(100, 0, 0, 0);
    Picture dst(2, 1, 0);
    blitCopyWave(dst.view(), src.view(), { 0.0f, 0.06283186f, 0.0f, 0 });
    EXPECT_EQ(dst.data, (std::vector<uint32_t> { px(200, 0, 0, 0), px(200, 0, 0, 0) }));
}

TEST(BlitKernels, WaveComputesInSinglePrecision)
{
    // Source row 150 at the default frequency 0.06283186 and phase 0: in float
    // sinf(9.424779) + 1 rounds to exactly 1, so d = 5, e = 5 and g = 255 (in
    // double d would be 4.9999976, e = 4, g = 0: the row would read from column 4).
    Picture src(10, 1, 0);
    for (int x = 0; x < 10; ++x)
        src.at(x, 0) = px(10 * x, 0, 0, 255);
    Picture dst(10, 1, 0);
    blitCopyWave(dst.view(), src.view(), { 5.0f, 0.06283186f, 0.0f, 150 });
    const int blue[10] = { 50, 50, 60, 70, 80, 90, 90, 90, 90, 90 };
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(dst.at(x, 0), px(blue[x], 0, 0, 255)) << "column " << x;
}

TEST(BlitKernels, WaveReadsEachRowAtItsOwnSourceRow)
{
    // Amplitude 5, frequency pi/2 per row, phase 0, source top 1: rows 0 and 1
    // use sin(pi/2) = 1 and sin(pi) ~ 0, so d = 10 (past the row: the last
    // pixel repeats) and d = 5 + a hair (e = 5, g = 254 or 255).
    Picture src(4, 2, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            src.at(x, y) = px(50 * x, 0, 0, 255);
    Picture dst(4, 2, 0);
    blitCopyWave(dst.view(), src.view(), { 5.0f, 1.5707964f, 0.0f, 1 });
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(dst.at(x, 0), px(150, 0, 0, 255));
        EXPECT_EQ(dst.at(x, 1), px(150, 0, 0, 255));
    }
}

// Amplitude 5 over a phase sweep (frequency 0, so every row at the phase):
// d = 5 (sin p + 1) falls from 10 to 0, and a negative d is taken as 0.
// Source blue 10, 20, ..., 160. With a whole d, g = 255: a pixel keeps 1 of
// itself (v - (255 v >> 8)) and takes 255 v >> 8 = v - 1 of the pixel before,
// so column j shows source column e + j - 1 (column e at j = 0). With d = 7.5
// or 2.5, g = 127: each pixel is v - (127 v >> 8) plus 127 v' >> 8 of the one
// before, half-way between them. From column 15 on the last pixel repeats.
TEST(BlitKernels, WaveShiftOverAPhaseSweepFallsFromTenToNone)
{
    struct Case {
        const char* what;
        float amplitude, phase;
        std::vector<int> blue;
    };
    const Case cases[] = {
        { "pi/2: d 10", 5.0f, 1.5707964f,
            { 110, 110, 120, 130, 140, 150, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160 } },
        { "pi/6: d 7.5", 5.0f, 0.5235988f,
            { 80, 85, 95, 105, 115, 125, 135, 145, 155, 160, 160, 160, 160, 160, 160, 160 } },
        { "0: d 5", 5.0f, 0.0f,
            { 60, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 160, 160, 160, 160 } },
        { "11pi/6: d 2.5", 5.0f, 5.7595865f,
            { 30, 35, 45, 55, 65, 75, 85, 95, 105, 115, 125, 135, 145, 155, 160, 160 } },
        { "3pi/2: d 0", 5.0f, 4.712389f,
            { 10, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150 } },
        { "negative amplitude: d -10 taken as 0", -5.0f, 1.5707964f,
            { 10, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150 } },
    };
    Picture src(16, 1, 0);
    for (int x = 0; x < 16; ++x)
        src.at(x, 0) = px(10 * x + 10, 0, 0, 255);
    for (const Case& c : cases) {
        Picture dst(16, 1, 0);
        blitCopyWave(dst.view(), src.view(), { c.amplitude, 0.0f, c.phase, 0 });
        std::vector<uint32_t> expected;
        for (int b : c.blue)
            expected.push_back(px(b, 0, 0, 255));
        EXPECT_EQ(dst.data, expected) << c.what;
    }
}

// The edges of the wave on rows long enough for the vector loops, at frequency
// 0 and phase 0 (d = the amplitude). Source column x is (B 10x + 10, G 240 -
// 10x, R x + 1, A 255) in a picture wider than the row, whose further columns
// must not be read; the destination's padding must stay. With g = 255 a pixel
// keeps 1 of each channel v >= 1 (v - (255 v >> 8)) and takes 255 v' >> 8 =
// v' - 1 of its left neighbour's v' >= 1: with every channel at least 1 it
// shows its left neighbour.
TEST(BlitKernels, WaveEdgesOnLongRows)
{
    struct Case {
        const char* what;
        int width;
        float amplitude;
        std::vector<int> columns; // the source column each destination column shows
    };
    const Case cases[] = {
        { "amplitude 0: e 0, g 255, each column shows its left neighbour", 24, 0.0f,
            { 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22 } },
        { "d 3: e 3, g 255, the last three columns repeat the last pixel", 24, 3.0f,
            { 3, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 23, 23 } },
        // 2.999 in float is 2.99900007: g = (int)(255 - 0.99900007 x 255) = 0, nothing mixed.
        { "d 2.999: e 2, g 0, the row moved as it is", 24, 2.999f,
            { 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 23, 23 } },
        { "d 30 past the right edge: held at column 23", 24, 30.0f, std::vector<int>(24, 23) },
        { "one-pixel row: d held at 0", 1, 5.0f, { 0 } },
    };
    auto source = [](int x) { return px(10 * x + 10, 240 - 10 * x, x + 1, 255); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picture src(32, 1, px(1, 2, 3, 4));
        for (int x = 0; x < c.width; ++x)
            src.at(x, 0) = source(x);
        const LockedPixels srcRow { c.width, 1, src.pitch, src.data.data() };
        const uint32_t padding = px(7, 7, 7, 7);
        Picture dst(c.width, 1, padding, c.width + 3);
        blitCopyWave(dst.view(), srcRow, { c.amplitude, 0.0f, 0.0f, 0 });
        std::vector<uint32_t> expected;
        for (int x : c.columns)
            expected.push_back(source(x));
        expected.insert(expected.end(), 3, padding);
        EXPECT_EQ(dst.data, expected);
    }
}

TEST(BlitKernels, RotatedQuadWalksEdgesAndClampsTexels)
{
    // A 2 x 1 image turned a quarter clockwise onto one column: corners (1, 0),
    // (1, 2), (0, 2), (0, 0). The edge along the texture's bottom row reads v = 1,
    // which is held at the last row.
    Picture src(2, 1, 0);
    src.at(0, 0) = px(1, 1, 1, 255);
    src.at(1, 0) = px(2, 2, 2, 255);
    Picture dst(3, 3, 0);
    const ScreenQuad quad { { 1, 1, 0, 0 }, { 0, 2, 2, 0 } };
    const TextureQuad tex { { 0, 2, 2, 0 }, { 0, 0, 1, 1 } };
    rasterQuadCopy(dst.view(), src.view(), quad, tex);
    EXPECT_EQ(dst.data, (std::vector<uint32_t> { px(1, 1, 1, 255), 0, 0, px(2, 2, 2, 255), 0, 0, 0, 0, 0 }));
}

TEST(BlitKernels, RotatedWithoutTurnDrawsLikePlain)
{
    // The identity turn moved by (2, 1): spans from x 2 to 5 on rows 1 and 2,
    // texel (i, k) for span pixel i on scanline k; the rest untouched.
    Picture src(3, 2, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            src.at(x, y) = px(x, y, 0, 255);
    Matrix3 m;
    m.translate(2, 1);
    Picture dst(6, 4, 9);
    blitCopyRotated(dst.view(), src.view(), m);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
            EXPECT_EQ(dst.at(x, y), inside ? px(x - 2, y - 1, 0, 255) : 9u) << x << "," << y;
        }
    // Far off screen and partly on it: only visible pixels are written.
    Matrix3 far;
    far.translate(-1.0e9f, -1.0e9f);
    far.scale(1.0f, 1.0f);
    Picture none(6, 4, 9);
    blitCopyRotated(none.view(), src.view(), far);
    EXPECT_EQ(none.data, std::vector<uint32_t>(24, 9));
}

TEST(BlitKernels, RotatedAnticlockwiseQuadFillsNothing)
{
    // Mirrored on one axis the corners run anticlockwise: the backward walker
    // is on the right and no span has pixels.
    Picture src(2, 2, px(1, 1, 1, 255));
    Matrix3 m;
    m.scale(-1.0f, 1.0f);
    m.translate(3.0f, 0.0f);
    Picture dst(4, 3, 9);
    blitCopyRotated(dst.view(), src.view(), m);
    EXPECT_EQ(dst.data, std::vector<uint32_t>(12, 9));
}

TEST(BlitKernels, Matrix3AppliesEachOperationAfterTheHeldOne)
{
    Matrix3 m;
    m.translate(-2.0f, -1.0f);
    m.scale(2.0f, 3.0f);
    m.translate(10.0f, 20.0f);
    float x, y;
    m.transformPoint(4.0f, 5.0f, x, y); // ((4 - 2) x 2 + 10, (5 - 1) x 3 + 20)
    EXPECT_FLOAT_EQ(x, 14.0f);
    EXPECT_FLOAT_EQ(y, 32.0f);
    Matrix3 r;
    r.rotate(static_cast<float>(M_PI / 2));
    r.translate(1.0f, 0.0f);
    r.transformPoint(2.0f, 0.0f, x, y); // (2, 0) turned to (0, 2), then moved
    EXPECT_NEAR(x, 1.0f, 1e-6);
    EXPECT_NEAR(y, 2.0f, 1e-6);
}

TEST(BlitKernels, FillAndOutlineBlendTheColour)
{
    const uint32_t colour = px(200, 100, 0, 128);
    const uint32_t black = px(0, 0, 0, 255);
    // Blended 1, 2, 3 and 4 times with k = 2040 onto opaque black.
    const uint32_t times[5]
        = { black, px(99, 49, 0, 191), px(149, 74, 0, 159), px(174, 86, 0, 143), px(186, 92, 0, 135) };
    Picture filled(2, 2, black, 3);
    fillRectBlend(filled.view(), colour);
    EXPECT_EQ(filled.data, (std::vector<uint32_t> { times[1], times[1], black, times[1], times[1], black }));

    Picture box(3, 3, black);
    drawRectOutline(box.view(), colour);
    EXPECT_EQ(box.data,
        (std::vector<uint32_t> {
            times[2], times[1], times[2], times[1], black, times[1], times[2], times[1], times[2] }));
    // One row high: top and bottom are the same row, and its ends are also
    // the left and the right column; a single pixel is all four.
    Picture strip(3, 1, black);
    drawRectOutline(strip.view(), colour);
    EXPECT_EQ(strip.data, (std::vector<uint32_t> { times[3], times[2], times[3] }));
    Picture dot(1, 1, black);
    drawRectOutline(dot.view(), colour);
    EXPECT_EQ(dot.data, (std::vector<uint32_t> { times[4] }));
}

// The pixels a line plots in a 6 x 4 picture, as (x, y) pairs.
std::vector<std::pair<int, int>> linePixels(int x0, int y0, int x1, int y1)
{
    Picture p(6, 4, 0);
    drawLineBlend(p.view(), x0, y0, x1, y1, px(0, 0, 0, 255));
    std::vector<std::pair<int, int>> plotted;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            if (p.at(x, y))
                plotted.emplace_back(x, y);
    return plotted;
}

TEST(BlitKernels, LineStopsBeforeItsEndAndSkipsOutsidePixels)
{
    using P = std::vector<std::pair<int, int>>;
    EXPECT_EQ(linePixels(0, 0, 4, 2), (P { { 0, 0 }, { 1, 1 }, { 2, 1 }, { 3, 2 } })); // x-major
    EXPECT_EQ(linePixels(0, 0, 1, 3), (P { { 0, 0 }, { 0, 1 }, { 1, 2 } })); // y-major
    EXPECT_EQ(linePixels(3, 3, 0, 0), (P { { 1, 1 }, { 2, 2 }, { 3, 3 } })); // a diagonal, backwards
    EXPECT_EQ(linePixels(2, 2, 2, 2), P {});
    EXPECT_EQ(linePixels(-2, 0, 3, 0), (P { { 0, 0 }, { 1, 0 }, { 2, 0 } }));
}

TEST(BlitKernels, EmptyRectanglesDrawNothing)
{
    uint32_t pixel = 9;
    const LockedPixels one { 1, 1, 1, &pixel };
    // A null pointer shows any touch of an empty rectangle.
    for (const LockedPixels& empty :
        { LockedPixels { 0, 3, 1, nullptr }, LockedPixels { 3, 0, 3, nullptr } }) {
        blitCopy(empty, one);
        blitCopySubpixel(empty, one, 10, 10);
        blitCopyWave(empty, one, { 5.0f, 0.1f, 0.3f, 0 });
        blitBlend(empty, one, 255);
        blitTintScaled(empty, one, 0, {});
        blitCopyScaled(one, empty, 0);
        blitBlendScaled(one, empty, 0, 255);
        fillRectBlend(empty, 0xFFFFFFFFu);
        drawRectOutline(empty, 0xFFFFFFFFu);
    }
    EXPECT_EQ(pixel, 9u);

    // The sub-pixel carry row holds 1000 pixels: a wider destination is not drawn.
    Picture wide(carryRowLength + 1, 2, 9), src(carryRowLength + 1, 2, px(1, 2, 3, 255));
    blitCopySubpixel(wide.view(), src.view(), 10, 10);
    EXPECT_EQ(wide.data, std::vector<uint32_t>(wide.data.size(), 9u));
}

} // namespace
