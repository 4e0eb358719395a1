// Mpixel/s of the blend, alpha-test, copy and tint kernels, plain and scaled by
// 1.5, for disc sprites of three sizes on a 640 x 480 buffer; beside each, the
// same work through pixman (OVER with premultiplied ARGB for blend and alpha
// test, SRC for copy, a nearest-filter scaling transform for the scaled lines).
// Prints one line per pair. Then the stage background's wave copy, a 640 x 480
// window of a 1280-wide picture onto the back buffer, beside a row-wise memcpy
// of the same rows: the bound the memory sets.
#include "Sprites.h"

#include "platform/BlitKernels.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int screenW = 640, screenH = 480;
enum class Op { blend, alphaTest, copy, tint };
const char* opName(Op op)
{
    switch (op) {
    case Op::blend:
        return "blend";
    case Op::alphaTest:
        return "alpha test";
    case Op::copy:
        return "copy";
    case Op::tint:
        return "tint";
    }
    return "";
}

struct Shape {
    int w, h;
};
const Shape shapes[] = { { 32, 32 }, { 96, 64 }, { 256, 256 } };

// Where the next blit goes: positions walk over the screen.
struct Walker {
    int x = 0, y = 0;
    void next(int w, int h)
    {
        x = (x + 37) % (screenW - w + 1);
        y = (y + 23) % (screenH - h + 1);
    }
};

void setRate(benchmark::State& state, int w, int h)
{
    state.counters["Mpix/s"]
        = benchmark::Counter(static_cast<double>(w) * h / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void ours(benchmark::State& state, Op op, Shape sprite, bool scaled)
{
    std::vector<uint32_t> screen(static_cast<size_t>(screenW) * screenH, 0xFF203040u);
    std::vector<uint32_t> pixels = discSprite(sprite.w, sprite.h);
    const LockedPixels src { sprite.w, sprite.h, sprite.w, pixels.data() };
    const int w = scaled ? sprite.w * 3 / 2 : sprite.w, h = scaled ? sprite.h * 3 / 2 : sprite.h;
    const TintParams tint { 30, -20, 10, 255 };
    Walker at;
    for (auto _ : state) {
        const LockedPixels dst { w, h, screenW, screen.data() + static_cast<size_t>(at.y) * screenW + at.x };
        switch (op) {
        case Op::blend:
            scaled ? blitBlendScaled(dst, src, 0, 255) : blitBlend(dst, src, 255);
            break;
        case Op::alphaTest:
            scaled ? blitAlphaTestScaled(dst, src, 0, 0) : blitAlphaTest(dst, src, 0);
            break;
        case Op::copy:
            scaled ? blitCopyScaled(dst, src, 0) : blitCopy(dst, src);
            break;
        case Op::tint:
            scaled ? blitTintScaled(dst, src, 0, tint) : blitTint(dst, src, tint);
            break;
        }
        benchmark::DoNotOptimize(screen.data());
        at.next(w, h);
    }
    setRate(state, w, h);
}

void withPixman(benchmark::State& state, Op op, Shape sprite, bool scaled)
{
    std::vector<uint32_t> screen(static_cast<size_t>(screenW) * screenH, 0xFF203040u);
    std::vector<uint32_t> pixels = discSprite(sprite.w, sprite.h);
    for (uint32_t& p : pixels) { // premultiplied
        const uint32_t a = p >> 24;
        auto mul = [&](int shift) { return ((p >> shift & 0xFF) * a + 127) / 255 << shift; };
        p = mul(0) | mul(8) | mul(16) | a << 24;
    }
    pixman_image_t* dst
        = pixman_image_create_bits(PIXMAN_a8r8g8b8, screenW, screenH, screen.data(), screenW * 4);
    pixman_image_t* src
        = pixman_image_create_bits(PIXMAN_a8r8g8b8, sprite.w, sprite.h, pixels.data(), sprite.w * 4);
    const int w = scaled ? sprite.w * 3 / 2 : sprite.w, h = scaled ? sprite.h * 3 / 2 : sprite.h;
    if (scaled) {
        pixman_transform_t t;
        pixman_transform_init_scale(&t, pixman_double_to_fixed(1.0 / 1.5), pixman_double_to_fixed(1.0 / 1.5));
        pixman_image_set_transform(src, &t);
        pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
    }
    const pixman_op_t pop = op == Op::copy ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
    Walker at;
    for (auto _ : state) {
        pixman_image_composite32(pop, src, nullptr, dst, 0, 0, 0, 0, at.x, at.y, w, h);
        benchmark::DoNotOptimize(screen.data());
        at.next(w, h);
    }
    setRate(state, w, h);
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

// The stage background: 1280 x 960, a window of the screen's size at (320,
// 240) drawn through the wave onto a back buffer with padded rows. The phase
// moves on every frame as the stage moves it.
struct WaveScene {
    static constexpr int pictureW = 1280, pictureH = 960, backPitch = 672;
    std::vector<uint32_t> picture = discSprite(pictureW, pictureH);
    std::vector<uint32_t> back = std::vector<uint32_t>(static_cast<size_t>(backPitch) * screenH);
    LockedPixels src() { return { screenW, screenH, pictureW, picture.data() + 240 * pictureW + 320 }; }
    LockedPixels dst() { return { screenW, screenH, backPitch, back.data() }; }
};

void waveCopy(benchmark::State& state)
{
    WaveScene scene;
    WaveParams wave { 5.0f, 0.06283186f, 0.0f, 240 };
    for (auto _ : state) {
        blitCopyWave(scene.dst(), scene.src(), wave);
        benchmark::DoNotOptimize(scene.back.data());
        wave.phase += 0.1f;
    }
    setRate(state, screenW, screenH);
}

void waveMemcpy(benchmark::State& state)
{
    WaveScene scene;
    for (auto _ : state) {
        const LockedPixels dst = scene.dst(), src = scene.src();
        for (int y = 0; y < dst.height; ++y)
            std::memcpy(dst.pixels + static_cast<size_t>(y) * dst.pitch,
                src.pixels + static_cast<size_t>(y) * src.pitch, sizeof(uint32_t) * dst.width);
        benchmark::DoNotOptimize(scene.back.data());
    }
    setRate(state, screenW, screenH);
}

std::string label(Op op, Shape s, bool scaled)
{
    return std::string(opName(op)) + (scaled ? " scaled " : " ") + std::to_string(s.w) + "x"
        + std::to_string(s.h);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const Op ops[] = { Op::blend, Op::alphaTest, Op::copy, Op::tint };
    for (Op op : ops)
        for (bool scaled : { false, true })
            for (Shape s : shapes) {
                const std::string name = label(op, s, scaled);
                benchmark::RegisterBenchmark(("ours/" + name).c_str(), ours, op, s, scaled)
                    ->Repetitions(5)
                    ->MinTime(0.05);
                if (op != Op::tint)
                    benchmark::RegisterBenchmark(("pixman/" + name).c_str(), withPixman, op, s, scaled)
                        ->Repetitions(5)
                        ->MinTime(0.05);
            }
    benchmark::RegisterBenchmark("wave/copy", waveCopy)->Repetitions(15)->MinTime(0.05);
    benchmark::RegisterBenchmark("wave/memcpy", waveMemcpy)->Repetitions(15)->MinTime(0.05);
    MedianCollector medians("Mpix/s");
    benchmark::RunSpecifiedBenchmarks(&medians);
    for (Op op : ops)
        for (bool scaled : { false, true })
            for (Shape s : shapes) {
                const std::string name = label(op, s, scaled);
                const double x = medians.value("ours/" + name);
                if (op == Op::tint) {
                    std::printf("%s: ours %.0f Mpix/s\n", name.c_str(), x);
                } else {
                    const double y = medians.value("pixman/" + name);
                    std::printf("%s: ours %.0f Mpix/s, pixman %.0f Mpix/s, ratio %.2f\n", name.c_str(), x, y,
                        y > 0 ? x / y : 0.0);
                }
            }
    // Microseconds of a frame from the median rate.
    const double waveUs = screenW * screenH / medians.value("wave/copy");
    const double memcpyUs = screenW * screenH / medians.value("wave/memcpy");
    std::printf("wave copy: %.0f us, %.1f x memcpy\n", waveUs, waveUs / memcpyUs);
    benchmark::Shutdown();
}
