// Pictures the benchmarks draw: sprites shaped as a filled disc (about 30% of
// the pixels alpha 0, 60% alpha 255, 10% in between), a screen-sized back
// buffer, and the median of a benchmark's runs.
#pragma once

#include "platform/SurfaceBase.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

// Pixels B, G, R, A of a w x h disc sprite, rows w pixels apart.
std::vector<uint32_t> discSprite(int w, int h);

// A picture in memory with a chosen pitch, lockable like the back buffer.
class BenchSurface : public SurfaceBase {
public:
    BenchSurface(int width, int height, int pitch);
    int getWidth() override { return m_width; }
    int getHeight() override { return m_height; }
    LockedPixels* lock(const IntRect& rect) override;
    LockedPixels* lockAll() override;
    void unlock() override { m_locked.pixels = nullptr; }
    std::vector<uint32_t>& pixels() { return m_pixels; }

private:
    int m_width, m_height, m_pitch;
    std::vector<uint32_t> m_pixels;
};

// Collects each benchmark's median of a counter (or of the real time in
// microseconds when the counter is empty) while printing nothing; a
// benchmark with arguments is named "function/arguments".
class MedianCollector : public benchmark::BenchmarkReporter {
public:
    explicit MedianCollector(std::string counter)
        : m_counter(std::move(counter))
    {
    }
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override;
    double value(const std::string& name) const;

private:
    std::string m_counter;
    std::vector<std::pair<std::string, double>> m_values;
};
