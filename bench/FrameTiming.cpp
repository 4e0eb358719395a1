/*
 * Registers the frame as a benchmark, runs it at once and reads the median back from the
 * collector. The lambda's captures by reference hold because the run ends before the function
 * returns.
 */
#include "FrameTiming.h"

#include "Sprites.h"

#include <benchmark/benchmark.h>

#include <cstdio>

double printFrameMedian(const std::string& name, const std::function<void(SurfaceBase& backBuffer)>& frame,
    const std::function<void()>& prepare)
{
    constexpr double periodMicros = 1e6 / 30.0;
    benchmark::RegisterBenchmark(name.c_str(),
        [&](benchmark::State& state) {
            BenchSurface display(640, 480, 672);
            // The display lives on the stack, so this extra reference keeps a balanced addRef and
            // release during drawing from deleting it.
            display.addRef();
            for (auto _ : state) {
                if (prepare) {
                    state.PauseTiming();
                    prepare();
                    state.ResumeTiming();
                }
                frame(display);
                benchmark::DoNotOptimize(display.pixels().data());
            }
        })
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(15)
        ->MinTime(0.05);
    MedianCollector medians("");
    benchmark::RunSpecifiedBenchmarks(&medians);
    // The next call times its own frame only.
    benchmark::ClearRegisteredBenchmarks();
    // A median of 5000 us prints as 0.1500 of the period.
    const double us = medians.value(name);
    std::printf("%s: %.0f us, %.4f of the period\n", name.c_str(), us, us / periodMicros);
    return us;
}
