// The renderer's inner loops: image kernels (copy, alpha test, blend, tint, each
// through a plain, sub-pixel, wave, scaled or rotated access pattern) and shape
// kernels, on locked 32-bit pixels (bytes B, G, R, A).
#pragma once

#include "engine/core/Surface.h"

#include <cstdint>

class Matrix3;

// Tint parameters: added to the blue, green and red bytes in that order, and an
// opacity. The adds must lie within +-tintAddLimit.
struct TintParams {
    int add0 = 0;
    int add1 = 0;
    int add2 = 0;
    uint8_t opacity = 255;
};
constexpr int tintAddLimit = 65536;

// A wave distortion: amplitude in pixels, frequency in radians per source row,
// phase in radians, and the index of the source row the blit starts at.
struct WaveParams {
    float amplitude = 0;
    float frequency = 0;
    float phase = 0;
    int sourceTop = 0;
};

// The four corners of a rotated blit on the screen and in the texture.
struct ScreenQuad {
    float x[4];
    float y[4];
};
struct TextureQuad {
    int u[4];
    int v[4];
};

// Mirror flags of the scaled pattern.
constexpr int mirrorX = 1;
constexpr int mirrorY = 2;

// The sub-pixel pattern carries one row of this many pixels: destinations wider
// than that are not drawn.
constexpr int carryRowLength = 1000;

void blitCopy(const LockedPixels& dst, const LockedPixels& src);
void blitCopySubpixel(const LockedPixels& dst, const LockedPixels& src, int fx, int fy);
void blitCopyWave(const LockedPixels& dst, const LockedPixels& src, const WaveParams& wave);
void blitCopyScaled(const LockedPixels& dst, const LockedPixels& src, int mirror);
void blitCopyRotated(const LockedPixels& dst, const LockedPixels& src, const Matrix3& transform);
void rasterQuadCopy(
    const LockedPixels& dst, const LockedPixels& src, const ScreenQuad& quad, const TextureQuad& tex);

void blitAlphaTest(const LockedPixels& dst, const LockedPixels& src, uint8_t threshold);
void blitAlphaTestSubpixel(
    const LockedPixels& dst, const LockedPixels& src, int fx, int fy, uint8_t threshold);
void blitAlphaTestWave(
    const LockedPixels& dst, const LockedPixels& src, const WaveParams& wave, uint8_t threshold);
void blitAlphaTestScaled(const LockedPixels& dst, const LockedPixels& src, int mirror, uint8_t threshold);
void blitAlphaTestRotated(
    const LockedPixels& dst, const LockedPixels& src, const Matrix3& transform, uint8_t threshold);
void rasterQuadAlphaTest(const LockedPixels& dst, const LockedPixels& src, const ScreenQuad& quad,
    const TextureQuad& tex, uint8_t threshold);

void blitBlend(const LockedPixels& dst, const LockedPixels& src, uint8_t opacity);
void blitBlendSubpixel(const LockedPixels& dst, const LockedPixels& src, int fx, int fy, uint8_t opacity);
void blitBlendWave(const LockedPixels& dst, const LockedPixels& src, const WaveParams& wave, uint8_t opacity);
void blitBlendScaled(const LockedPixels& dst, const LockedPixels& src, int mirror, uint8_t opacity);
void blitBlendRotated(
    const LockedPixels& dst, const LockedPixels& src, const Matrix3& transform, uint8_t opacity);
void rasterQuadBlend(const LockedPixels& dst, const LockedPixels& src, const ScreenQuad& quad,
    const TextureQuad& tex, uint8_t opacity);

void blitTint(const LockedPixels& dst, const LockedPixels& src, const TintParams& tint);
void blitTintSubpixel(
    const LockedPixels& dst, const LockedPixels& src, int fx, int fy, const TintParams& tint);
void blitTintWave(
    const LockedPixels& dst, const LockedPixels& src, const WaveParams& wave, const TintParams& tint);
void blitTintScaled(const LockedPixels& dst, const LockedPixels& src, int mirror, const TintParams& tint);
void blitTintRotated(
    const LockedPixels& dst, const LockedPixels& src, const Matrix3& transform, const TintParams& tint);
void rasterQuadTint(const LockedPixels& dst, const LockedPixels& src, const ScreenQuad& quad,
    const TextureQuad& tex, const TintParams& tint);

// Shapes: every pixel blended with the colour (bytes B, G, R, A) at opacity 255.
void fillRectBlend(const LockedPixels& dst, uint32_t color);
void drawRectOutline(const LockedPixels& dst, uint32_t color);
// From (x0, y0) up to but not including (x1, y1); pixels outside dst are skipped.
void drawLineBlend(const LockedPixels& dst, int x0, int y0, int x1, int y1, uint32_t color);
