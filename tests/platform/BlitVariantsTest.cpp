// Seeded random cases that hold every compiled build of the plain, wave and
// scaled kernels to the scalar one, and the sub-pixel and wave kernels of each family
// to their family's operation on what the copy kernel resamples.
//
// The seed is printed; QZ_BLIT_SEED=<seed> repeats a run and QZ_BLIT_CASE=<n>
// replays one case of it.
#include "platform/BlitVariants.h"
#include "platform/BlitKernels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// An unset or empty variable gives the fallback. Text that does not start with a number gives 0
// from strtoull, so a mistyped seed runs as seed 0 and a mistyped case replays case 0.
uint64_t envNumber(const char* name, uint64_t fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

struct RandomRun {
    uint64_t seed = envNumber("QZ_BLIT_SEED", 20261218);
    // The fallback is -1 once cast to long, and wanted() takes a negative number as a wish for
    // every case.
    long onlyCase = static_cast<long>(envNumber("QZ_BLIT_CASE", static_cast<uint64_t>(-1)));
    bool wanted(long c) const { return onlyCase < 0 || c == onlyCase; }
    // Each case has a generator of its own, seeded from the run's seed and the case number, so one
    // case can be replayed without running those before it: seed 1 and case 2 give 1 * 1000003 + 2
    // = 1000005. Drawing values in another order, or adding a draw, changes what an old seed and
    // case produce.
    std::mt19937_64 rngFor(long c) const
    {
        return std::mt19937_64(seed * 1000003u + static_cast<uint64_t>(c));
    }
    // Both tests read the same two variables, so a replayed number picks a case in each of them,
    // and the two cases are unrelated. Numbers from 4000 on exist only in the first test.
    std::string replay(long c) const
    {
        return "replay with QZ_BLIT_SEED=" + std::to_string(seed) + " QZ_BLIT_CASE=" + std::to_string(c);
    }
};

// Both ends are inclusive and lo must not exceed hi. The standard leaves the distribution's
// algorithm open, so a seed repeats its cases only with the same standard library.
int uniform(std::mt19937_64& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// Values at the edges of each range come up often.
int edgy(std::mt19937_64& rng, int lo, int hi)
{
    // Four of the six outcomes are an end of the range or its neighbour. The min and max keep the
    // neighbours inside a range of one value: edgy(rng, 0, 0) is 0 on each path.
    switch (uniform(rng, 0, 5)) {
    case 0:
        return lo;
    case 1:
        return hi;
    case 2:
        return std::min(lo + 1, hi);
    case 3:
        return std::max(hi - 1, lo);
    default:
        return uniform(rng, lo, hi);
    }
}

uint32_t randomPixel(std::mt19937_64& rng)
{
    // The colour is drawn in a statement of its own. Inside one expression with the alpha draw,
    // the order of the two would be up to the compiler and a seed would not repeat everywhere.
    const uint32_t colour = static_cast<uint32_t>(rng()) & 0x00FFFFFFu;
    return colour | static_cast<uint32_t>(edgy(rng, 0, 255)) << 24;
}

// A rectangle inside a larger buffer: it starts at a column offset and its
// rows are pitch pixels apart, so that writes outside it show.
struct Buffer {
    // Width 10, offset 3 and 4 spare pixels give a pitch of 17; at height 2 that makes 17 * 2 + 8
    // = 42 pixels, with the first row at indices 3 to 12. A height of 0 still allocates one row,
    // so the view has memory to point at.
    Buffer(std::mt19937_64& rng, int width, int height)
        : width(width)
        , height(height)
        , offset(uniform(rng, 0, 7))
        , pitch(offset + width + uniform(rng, 0, 9))
        , data(static_cast<size_t>(pitch) * std::max(height, 1) + 8)
    {
        // The margins get noise as well as the rectangle, so a stray write anywhere in the buffer
        // is likely to change a value.
        for (uint32_t& p : data)
            p = randomPixel(rng);
    }
    // The view points into this buffer's own vector and is valid only while that lives. A copied
    // Buffer needs its own view() call.
    LockedPixels view() { return { width, height, pitch, data.data() + offset }; }
    std::string describe() const
    {
        std::ostringstream s;
        s << width << "x" << height << " offset " << offset << " pitch " << pitch;
        return s.str();
    }
    // The order of these members matters: they are initialised as declared, pitch reads offset,
    // and data reads pitch. Offsets 0 to 7 also move the rectangle's start by 0 to 28 bytes, so
    // vector code meets differently aligned rows.
    int width, height, offset, pitch;
    std::vector<uint32_t> data;
};

// Mostly small, now and then large (rarely up to `rare`).
int randomSize(std::mt19937_64& rng, int most, int rare = 300)
{
    // Zero is a possible result on both paths, so empty rectangles are among the cases.
    return uniform(rng, 0, 9) == 0 ? uniform(rng, 0, rare) : edgy(rng, 0, most);
}

TintParams randomTint(std::mt19937_64& rng)
{
    // About one draw in twenty sits at plus or minus tintAddLimit; the others stay within -1024 to
    // 1024 and favour the ends.
    auto add = [&] {
        return uniform(rng, 0, 19) == 0 ? (uniform(rng, 0, 1) ? tintAddLimit : -tintAddLimit)
                                        : edgy(rng, -1024, 1024);
    };
    TintParams t;
    t.add0 = add();
    t.add1 = add();
    t.add2 = add();
    t.opacity = static_cast<uint8_t>(edgy(rng, 0, 255));
    return t;
}

// Amplitudes up to the width reach the clamp at the row's right edge. At
// frequency 0 every row shifts by the amplitude (phase 0) or by the same
// fraction of it: a whole shift gives the weight 255, one just short of whole
// the weight 0.
WaveParams randomWave(std::mt19937_64& rng, int width)
{
    auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    WaveParams w;
    const float whole = static_cast<float>(edgy(rng, 0, width));
    switch (uniform(rng, 0, 3)) {
    case 0:
        w.amplitude = whole;
        break;
    case 1:
        w.amplitude = whole + 0.999f;
        break;
    default:
        w.amplitude = uniform(rng, 0, 19) == 0 ? -real(0.0f, 10.0f) : real(0.0f, static_cast<float>(width));
    }
    // Half of the waves get a frequency and a phase, a quarter a phase alone, and the rest keep
    // the defaults of both.
    if (uniform(rng, 0, 1)) {
        w.frequency = real(0.0f, 1.0f);
        w.phase = real(-100.0f, 100.0f);
    } else if (uniform(rng, 0, 1)) {
        w.phase = real(-100.0f, 100.0f);
    }
    w.sourceTop = uniform(rng, 0, 1000);
    return w;
}

// The first differing pixel of two buffers, or -1.
long firstDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    // The length of a bounds the loop, so b must be at least as long; the callers pass copies of
    // one Buffer. The index counts from the start of the data, margins included: with pitch 17 and
    // offset 3, index 20 is row 1, column 0 of the rectangle.
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return static_cast<long>(i);
    return -1;
}

// The positions are the kernel numbers runKernel switches on. Below 8, even numbers are plain
// kernels and the odd number after each is its scaled form; the tests rely on this through kernel
// % 2 and family * 2.
const char* const kernelNames[] = { "copy", "copyScaled", "alphaTest", "alphaTestScaled", "blend",
    "blendScaled", "tint", "tintScaled", "copyWave", "alphaTestWave", "blendWave", "tintWave" };
constexpr int firstWaveKernel = 8, lastKernel = 11;

// Takes the parameters of all kernels and passes on those the chosen one uses, so callers need not
// tell kernels apart. A number outside 0 to 11 runs nothing.
void runKernel(const BlitVariant& v, int kernel, const LockedPixels& dst, const LockedPixels& src, int mirror,
    int byteParam, const TintParams& tint, const WaveParams& wave = {})
{
    const uint8_t b = static_cast<uint8_t>(byteParam);
    switch (kernel) {
    case 0:
        v.copy(dst, src);
        break;
    case 1:
        v.copyScaled(dst, src, mirror);
        break;
    case 2:
        v.alphaTest(dst, src, b);
        break;
    case 3:
        v.alphaTestScaled(dst, src, mirror, b);
        break;
    case 4:
        v.blend(dst, src, b);
        break;
    case 5:
        v.blendScaled(dst, src, mirror, b);
        break;
    case 6:
        v.tint(dst, src, tint);
        break;
    case 7:
        v.tintScaled(dst, src, mirror, tint);
        break;
    case 8:
        v.copyWave(dst, src, wave);
        break;
    case 9:
        v.alphaTestWave(dst, src, wave, b);
        break;
    case 10:
        v.blendWave(dst, src, wave, b);
        break;
    case 11:
        v.tintWave(dst, src, wave, tint);
        break;
    }
}

TEST(BlitVariants, EveryBuildMatchesTheScalarKernels)
{
    const RandomRun run;
    std::cout << "blit variants: seed " << run.seed << "\n";
    // The AVX2 build joins only where the CPU has those instructions, since running them elsewhere
    // would end the process.
    std::vector<const BlitVariant*> builds { &sse2BlitVariant };
    if (cpuHasAvx2())
        builds.push_back(&avx2BlitVariant);
    else
        std::cout << "blit variants: no AVX2 here, its kernels are not compared\n";

    for (long c = 0; c < 9000; ++c) {
        if (!run.wanted(c))
            continue;
        std::mt19937_64 rng = run.rngFor(c);
        const int kernel = uniform(rng, 0, lastKernel);
        // Kernel 3 is scaled; kernel 9 is odd too but a wave kernel, and needs a source the size
        // of its destination.
        const bool scaled = kernel < firstWaveKernel && kernel % 2 == 1;
        // Wider than 1024 the scaled kernels work without their column table.
        Buffer dst(rng, randomSize(rng, 70, 1100), randomSize(rng, 6));
        // Scaled sources often share the destination's width: a mirror at scale 1.
        const int srcWidth = !scaled || uniform(rng, 0, 3) == 0 ? dst.width : randomSize(rng, 60);
        Buffer src(rng, srcWidth, scaled ? randomSize(rng, 8) : dst.height);
        const int mirror = uniform(rng, 0, 3);
        const int byteParam = edgy(rng, 0, 255);
        const TintParams tint = randomTint(rng);
        const WaveParams wave = randomWave(rng, dst.width);

        // The reference starts from the same noise as each build's buffer, margins included, so
        // the comparison covers the pixels that must stay untouched too.
        Buffer expected = dst;
        runKernel(scalarBlitVariant, kernel, expected.view(), src.view(), mirror, byteParam, tint, wave);
        for (const BlitVariant* build : builds) {
            // A fresh copy for each build, so that no build draws on top of another's result.
            Buffer got = dst;
            runKernel(*build, kernel, got.view(), src.view(), mirror, byteParam, tint, wave);
            const long at = firstDifference(expected.data, got.data);
            if (at >= 0) {
                ADD_FAILURE() << build->name << " " << kernelNames[kernel] << " case " << c << ": dst "
                              << dst.describe() << ", src " << src.describe() << ", mirror " << mirror
                              << ", byte parameter " << byteParam << ", tint " << tint.add0 << " "
                              << tint.add1 << " " << tint.add2 << " " << int(tint.opacity) << ", wave "
                              << wave.amplitude << " " << wave.frequency << " " << wave.phase << " "
                              << wave.sourceTop << "; buffer pixel " << at << " is " << std::hex
                              << got.data[at] << ", scalar " << expected.data[at] << std::dec << "; "
                              << run.replay(c);
                // The first mismatch ends the test: a broken kernel gives one case to replay, not
                // thousands of messages.
                return;
            }
        }
    }
}

// The family kernels with a resampling pattern against the family's plain
// scalar kernel applied to what the copy kernel of that pattern writes.
TEST(BlitVariants, ResamplingFamiliesApplyTheirOperationToTheCopiedPixels)
{
    const RandomRun run;
    std::cout << "blit resampling: seed " << run.seed << "\n";
    for (long c = 0; c < 4000; ++c) {
        if (!run.wanted(c))
            continue;
        std::mt19937_64 rng = run.rngFor(c);
        const bool wave = uniform(rng, 0, 1);
        Buffer dst(rng, randomSize(rng, 40), randomSize(rng, 6));
        Buffer src(rng, dst.width, dst.height);
        const int fx = edgy(rng, 0, 254), fy = edgy(rng, 0, 254);
        WaveParams w;
        w.amplitude = std::uniform_real_distribution<float>(0.0f, 20.0f)(rng);
        // One case in five has a whole amplitude from 0 to 20, which the continuous draw above
        // would hardly ever hit.
        if (uniform(rng, 0, 4) == 0)
            w.amplitude = static_cast<float>(uniform(rng, 0, 20));
        w.frequency = std::uniform_real_distribution<float>(0.0f, 1.0f)(rng);
        w.phase = std::uniform_real_distribution<float>(-100.0f, 100.0f)(rng);
        w.sourceTop = uniform(rng, 0, 1000);
        const int byteParam = edgy(rng, 0, 255);
        const TintParams tint = randomTint(rng);

        // A copy of dst, so it shares the offset and pitch that are used for its rectangle below.
        Buffer resampled = dst;
        if (wave)
            blitCopyWave(resampled.view(), src.view(), w);
        else
            blitCopySubpixel(resampled.view(), src.view(), fx, fy);
        // Only the rectangle of the copy holds resampled pixels.
        LockedPixels resampledRect = resampled.view();
        resampledRect.pixels = resampled.data.data() + dst.offset;
        resampledRect.pitch = dst.pitch;

        // Family 0 is the copy itself and serves as the reference. Families 1 to 3 map to kernels
        // 2, 4 and 6: alphaTest, blend and tint.
        for (int family = 1; family < 4; ++family) {
            Buffer expected = dst, got = dst;
            // The plain kernel runs on pixels that are already resampled, onto the original
            // destination. The kernel under test must do both steps in one call and match it
            // exactly, margins included.
            runKernel(scalarBlitVariant, family * 2, expected.view(), resampledRect, 0, byteParam, tint);
            const uint8_t b = static_cast<uint8_t>(byteParam);
            switch (family) {
            case 1:
                wave ? blitAlphaTestWave(got.view(), src.view(), w, b)
                     : blitAlphaTestSubpixel(got.view(), src.view(), fx, fy, b);
                break;
            case 2:
                wave ? blitBlendWave(got.view(), src.view(), w, b)
                     : blitBlendSubpixel(got.view(), src.view(), fx, fy, b);
                break;
            case 3:
                wave ? blitTintWave(got.view(), src.view(), w, tint)
                     : blitTintSubpixel(got.view(), src.view(), fx, fy, tint);
                break;
            }
            const long at = firstDifference(expected.data, got.data);
            if (at >= 0) {
                ADD_FAILURE() << (wave ? "wave " : "sub-pixel ") << kernelNames[family * 2] << " case " << c
                              << ": dst " << dst.describe() << ", fx " << fx << " fy " << fy << ", wave "
                              << w.amplitude << " " << w.frequency << " " << w.phase << " " << w.sourceTop
                              << ", byte parameter " << byteParam << "; buffer pixel " << at << "; "
                              << run.replay(c);
                return;
            }
        }
    }
}

} // namespace
