/*
 * Joins four pixel operations (copy, alpha test, blend, tint) to the access patterns that walk the
 * pixels, and adds the blended shapes. Plain, wave and scaled blits go through a table of
 * functions picked once for the processor. Sub-pixel, rotated and quad blits have no entry in that
 * table and run the scalar operations on every machine. The shapes blend pixel by pixel with the
 * same scalar blend at full opacity.
 */
#include "platform/BlitKernels.h"

#include "platform/BlitPatterns.h"
#include "platform/BlitVariants.h"
#include "platform/Matrix3.h"

#include <cstdlib>

namespace {

// This and the eleven wrappers below fill scalarBlitVariant. They sit in the unnamed namespace
// because the AVX2 kernels use the same names.
void copy(const LockedPixels& dst, const LockedPixels& src) { plainPattern(dst, src, CopyOp()); }
void copyWave(const LockedPixels& dst, const LockedPixels& src, const WaveParams& wave)
{
    wavePattern(dst, src, wave, CopyOp());
}
void copyScaled(const LockedPixels& dst, const LockedPixels& src, int mirror)
{
    scaledPattern(dst, src, mirror, CopyOp());
}
void alphaTest(const LockedPixels& dst, const LockedPixels& src, uint8_t threshold)
{
    plainPattern(dst, src, AlphaTestOp(threshold));
}
void alphaTestWave(
    const LockedPixels& dst, const LockedPixels& src, const WaveParams& wave, uint8_t threshold)
{
    wavePattern(dst, src, wave, AlphaTestOp(threshold));
}
void alphaTestScaled(const LockedPixels& dst, const LockedPixels& src, int mirror, uint8_t threshold)
{
    scaledPattern(dst, src, mirror, AlphaTestOp(threshold));
}
void blend(const LockedPixels& dst, const LockedPixels& src, uint8_t opacity)
{
    plainPattern(dst, src, BlendOp(opacity));
}
void blendWave(const LockedPixels& dst, const LockedPixels& src, const WaveParams& wave, uint8_t opacity)
{
    wavePattern(dst, src, wave, BlendOp(opacity));
}
void blendScaled(const LockedPixels& dst, const LockedPixels& src, int mirror, uint8_t opacity)
{
    scaledPattern(dst, src, mirror, BlendOp(opacity));
}
void tint(const LockedPixels& dst, const LockedPixels& src, const TintParams& t)
{
    plainPattern(dst, src, TintOp(t));
}
void tintWave(const LockedPixels& dst, const LockedPixels& src, const WaveParams& wave, const TintParams& t)
{
    wavePattern(dst, src, wave, TintOp(t));
}
void tintScaled(const LockedPixels& dst, const LockedPixels& src, int mirror, const TintParams& t)
{
    scaledPattern(dst, src, mirror, TintOp(t));
}

// The quads of a rotated blit: the source's corners, on the screen through the
// transform and in the texture as they are.
void rotatedQuads(const LockedPixels& src, const Matrix3& transform, ScreenQuad& quad, TextureQuad& tex)
{
    // Corners run round the source from the top left: for 64 by 32 they are (0, 0), (64, 0), (64,
    // 32), (0, 32). The far edges are the full width and height, not the last pixel's index, and
    // tex and quad must keep the same order.
    const int u[4] = { 0, src.width, src.width, 0 };
    const int v[4] = { 0, 0, src.height, src.height };
    for (int i = 0; i < 4; ++i) {
        tex.u[i] = u[i];
        tex.v[i] = v[i];
        transform.transformPoint(static_cast<float>(u[i]), static_cast<float>(v[i]), quad.x[i], quad.y[i]);
    }
}

// A rotated blit is a quad blit whose quad is the whole source, so it shares quadPattern with the
// rasterQuad functions.
template <class Op>
void rotatedBlit(const LockedPixels& dst, const LockedPixels& src, const Matrix3& transform, const Op& op)
{
    ScreenQuad quad;
    TextureQuad tex;
    rotatedQuads(src, transform, quad, tex);
    quadPattern(dst, src, quad, tex, op);
}

// The destination comes first and the colour second, as in apply(d, s). With the opacity fixed at
// 255, the colour's own alpha byte sets the strength.
void blendPixel(uint32_t& p, uint32_t color) { p = BlendOp(255).apply(p, color); }

} // namespace

// The entries are matched by position. Alpha test and blend functions have the same signatures, so
// swapping them would still compile and draw wrongly.
const BlitVariant scalarBlitVariant = { "scalar", copy, copyWave, copyScaled, alphaTest, alphaTestWave,
    alphaTestScaled, blend, blendWave, blendScaled, tint, tintWave, tintScaled };

bool cpuHasAvx2()
{
    // Needed in case a static constructor asks before the runtime has filled in the processor's
    // features; calling it again does no harm.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

const BlitVariant& activeBlitVariant()
{
    // Chosen on the first call and kept for the life of the process; the initialization is
    // thread-safe. AVX2 code must not be reached without this check, while SSE2 is part of every
    // x86-64 processor.
    static const BlitVariant& active = cpuHasAvx2() ? avx2BlitVariant : sse2BlitVariant;
    return active;
}

void blitCopy(const LockedPixels& dst, const LockedPixels& src) { activeBlitVariant().copy(dst, src); }
void blitCopySubpixel(const LockedPixels& dst, const LockedPixels& src, int fx, int fy)
{
    subpixelPattern(dst, src, fx, fy, CopyOp());
}
void blitCopyWave(const LockedPixels& dst, const LockedPixels& src, const WaveParams& wave)
{
    activeBlitVariant().copyWave(dst, src, wave);
}
void blitCopyScaled(const LockedPixels& dst, const LockedPixels& src, int mirror)
{
    activeBlitVariant().copyScaled(dst, src, mirror);
}
void blitCopyRotated(const LockedPixels& dst, const LockedPixels& src, const Matrix3& transform)
{
    rotatedBlit(dst, src, transform, CopyOp());
}
// Takes the caller's own corners, so unlike the rotated blit it can draw just a part of the
// texture.
void rasterQuadCopy(
    const LockedPixels& dst, const LockedPixels& src, const ScreenQuad& quad, const TextureQuad& tex)
{
    quadPattern(dst, src, quad, tex, CopyOp());
}

// The AVX2 kernel draws a pixel only where its alpha is above the threshold: at 128, alpha 128 is
// skipped and 129 drawn, and at 255 nothing is drawn.
void blitAlphaTest(const LockedPixels& dst, const LockedPixels& src, uint8_t threshold)
{
    activeBlitVariant().alphaTest(dst, src, threshold);
}
void blitAlphaTestSubpixel(
    const LockedPixels& dst, const LockedPixels& src, int fx, int fy, uint8_t threshold)
{
    subpixelPattern(dst, src, fx, fy, AlphaTestOp(threshold));
}
void blitAlphaTestWave(
    const LockedPixels& dst, const LockedPixels& src, const WaveParams& wave, uint8_t threshold)
{
    activeBlitVariant().alphaTestWave(dst, src, wave, threshold);
}
void blitAlphaTestScaled(const LockedPixels& dst, const LockedPixels& src, int mirror, uint8_t threshold)
{
    activeBlitVariant().alphaTestScaled(dst, src, mirror, threshold);
}
void blitAlphaTestRotated(
    const LockedPixels& dst, const LockedPixels& src, const Matrix3& transform, uint8_t threshold)
{
    rotatedBlit(dst, src, transform, AlphaTestOp(threshold));
}
void rasterQuadAlphaTest(const LockedPixels& dst, const LockedPixels& src, const ScreenQuad& quad,
    const TextureQuad& tex, uint8_t threshold)
{
    quadPattern(dst, src, quad, tex, AlphaTestOp(threshold));
}

// In the AVX2 kernel the weight is alpha x opacity / 16, out of 4096. Alpha 128 at opacity 128
// gives 1024, a quarter, so a channel going from 0 towards 200 ends at 50. Products below 16 leave
// the destination as it is, and 255 x 255 stores the source whole.
void blitBlend(const LockedPixels& dst, const LockedPixels& src, uint8_t opacity)
{
    activeBlitVariant().blend(dst, src, opacity);
}
void blitBlendSubpixel(const LockedPixels& dst, const LockedPixels& src, int fx, int fy, uint8_t opacity)
{
    subpixelPattern(dst, src, fx, fy, BlendOp(opacity));
}
void blitBlendWave(const LockedPixels& dst, const LockedPixels& src, const WaveParams& wave, uint8_t opacity)
{
    activeBlitVariant().blendWave(dst, src, wave, opacity);
}
void blitBlendScaled(const LockedPixels& dst, const LockedPixels& src, int mirror, uint8_t opacity)
{
    activeBlitVariant().blendScaled(dst, src, mirror, opacity);
}
void blitBlendRotated(
    const LockedPixels& dst, const LockedPixels& src, const Matrix3& transform, uint8_t opacity)
{
    rotatedBlit(dst, src, transform, BlendOp(opacity));
}
void rasterQuadBlend(const LockedPixels& dst, const LockedPixels& src, const ScreenQuad& quad,
    const TextureQuad& tex, uint8_t opacity)
{
    quadPattern(dst, src, quad, tex, BlendOp(opacity));
}

// In the AVX2 kernel the add goes onto the source before mixing, and the destination keeps its
// alpha. Source 100 with add 50 over 50 aims at 150; alpha 255 with opacity 128 goes half way, to
// 100.
void blitTint(const LockedPixels& dst, const LockedPixels& src, const TintParams& t)
{
    activeBlitVariant().tint(dst, src, t);
}
void blitTintSubpixel(const LockedPixels& dst, const LockedPixels& src, int fx, int fy, const TintParams& t)
{
    subpixelPattern(dst, src, fx, fy, TintOp(t));
}
void blitTintWave(
    const LockedPixels& dst, const LockedPixels& src, const WaveParams& wave, const TintParams& t)
{
    activeBlitVariant().tintWave(dst, src, wave, t);
}
void blitTintScaled(const LockedPixels& dst, const LockedPixels& src, int mirror, const TintParams& t)
{
    activeBlitVariant().tintScaled(dst, src, mirror, t);
}
void blitTintRotated(
    const LockedPixels& dst, const LockedPixels& src, const Matrix3& transform, const TintParams& t)
{
    rotatedBlit(dst, src, transform, TintOp(t));
}
void rasterQuadTint(const LockedPixels& dst, const LockedPixels& src, const ScreenQuad& quad,
    const TextureQuad& tex, const TintParams& t)
{
    quadPattern(dst, src, quad, tex, TintOp(t));
}

// Covers the whole locked area, so the caller picks the rectangle by what it locks.
void fillRectBlend(const LockedPixels& dst, uint32_t color)
{
    if (isEmpty(dst))
        return;
    for (int y = 0; y < dst.height; ++y) {
        uint32_t* row = rowOf(dst, y);
        for (int x = 0; x < dst.width; ++x)
            blendPixel(row[x], color);
    }
}

// Quirk: outline corners blend twice
void drawRectOutline(const LockedPixels& dst, uint32_t color)
{
    // Without this an empty area would lead to row or column -1 below.
    if (isEmpty(dst))
        return;
    // A 4 by 3 area takes 4 + 4 + 3 + 3 = 14 blends on 10 pixels. When it is one pixel high or
    // wide, opposite edges coincide and the entire line blends at least twice.
    const int w = dst.width, h = dst.height;
    for (int x = 0; x < w; ++x)
        blendPixel(rowOf(dst, 0)[x], color);
    for (int x = 0; x < w; ++x)
        blendPixel(rowOf(dst, h - 1)[x], color);
    for (int y = 0; y < h; ++y)
        blendPixel(rowOf(dst, y)[0], color);
    for (int y = 0; y < h; ++y)
        blendPixel(rowOf(dst, y)[w - 1], color);
}

void drawLineBlend(const LockedPixels& dst, int x0, int y0, int x1, int y1, uint32_t color)
{
    // 64 bits, because the difference of two int coordinates, and its double below, can overflow
    // an int.
    const int64_t dx = static_cast<int64_t>(x1) - x0, dy = static_cast<int64_t>(y1) - y0;
    const int64_t ax = std::llabs(dx), ay = std::llabs(dy);
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    int64_t x = x0, y = y0;
    // Clipping is done per pixel while the stepping runs on outside, so the visible part is the
    // same as that of the unclipped line. The time taken grows with the full length, not the
    // visible one.
    auto plot = [&] {
        if (x >= 0 && x < dst.width && y >= 0 && y < dst.height)
            blendPixel(rowOf(dst, static_cast<int>(y))[x], color);
    };
    // Steps along the longer axis and moves the other one when the error reaches zero. From (0, 0)
    // to (5, 2) the error starts at -1 and the pixels are (0, 0), (1, 0), (2, 1), (3, 1), (4, 2).
    // As the end is left out, joined segments blend their shared point once.
    if (2 * ax > 2 * ay) {
        int64_t err = 2 * ay - ax;
        for (int64_t i = 0; i < ax; ++i) {
            plot();
            if (err >= 0) {
                y += sy;
                err -= 2 * ax;
            }
            err += 2 * ay;
            x += sx;
        }
    } else {
        // The same with the axes swapped. Exact diagonals come here too and move both ways at
        // every step; when both ends are equal the loop does not run and nothing is drawn.
        int64_t err = 2 * ax - ay;
        for (int64_t i = 0; i < ay; ++i) {
            plot();
            if (err >= 0) {
                x += sx;
                err -= 2 * ay;
            }
            err += 2 * ax;
            y += sy;
        }
    }
}
