// The plain, wave and scaled kernels once per instruction set: a portable scalar
// build, SSE2 and AVX2. The public kernels pick one at run time; tests call each.
#pragma once

#include "platform/BlitKernels.h"

struct BlitVariant {
    const char* name;
    void (*copy)(const LockedPixels& dst, const LockedPixels& src);
    void (*copyWave)(const LockedPixels& dst, const LockedPixels& src, const WaveParams& wave);
    void (*copyScaled)(const LockedPixels& dst, const LockedPixels& src, int mirror);
    void (*alphaTest)(const LockedPixels& dst, const LockedPixels& src, uint8_t threshold);
    void (*alphaTestWave)(
        const LockedPixels& dst, const LockedPixels& src, const WaveParams& wave, uint8_t threshold);
    void (*alphaTestScaled)(const LockedPixels& dst, const LockedPixels& src, int mirror, uint8_t threshold);
    void (*blend)(const LockedPixels& dst, const LockedPixels& src, uint8_t opacity);
    void (*blendWave)(
        const LockedPixels& dst, const LockedPixels& src, const WaveParams& wave, uint8_t opacity);
    void (*blendScaled)(const LockedPixels& dst, const LockedPixels& src, int mirror, uint8_t opacity);
    void (*tint)(const LockedPixels& dst, const LockedPixels& src, const TintParams& tint);
    void (*tintWave)(
        const LockedPixels& dst, const LockedPixels& src, const WaveParams& wave, const TintParams& tint);
    void (*tintScaled)(const LockedPixels& dst, const LockedPixels& src, int mirror, const TintParams& tint);
};

extern const BlitVariant scalarBlitVariant;
extern const BlitVariant sse2BlitVariant;
extern const BlitVariant avx2BlitVariant;

// Whether this processor and system run AVX2 code.
bool cpuHasAvx2();

// The variant the public kernels use: AVX2 where it runs, SSE2 otherwise.
const BlitVariant& activeBlitVariant();
