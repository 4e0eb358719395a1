/*
 * Makes the test picture, a memory surface to draw on and the reporter that keeps medians. Locks
 * hand out pointers straight into the surface's pixel vector, through one shared descriptor, so a
 * second lock overwrites what the first returned.
 */
#include "Sprites.h"

#include <cmath>

std::vector<uint32_t> discSprite(int w, int h)
{
    // Normalised distance from the centre: opaque within 0.874, clear beyond
    // 0.944 (of the inscribed ellipse, which covers 78.5% of the box), a ramp
    // between.
    std::vector<uint32_t> p(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The half pixel measures from pixel centres, which keeps the disc symmetric.
            const double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
            const double rho = std::sqrt(dx * dx + dy * dy);
            // The ramp runs from 255 down to 1: rho 0.9 gives int(159.66) + 1 = 160.
            int a = rho < 0.874 ? 255 : rho > 0.944 ? 0 : static_cast<int>(254.0 * (0.944 - rho) / 0.07) + 1;
            a = std::min(a, 255);
            const uint32_t b = static_cast<uint32_t>(x * 255 / w), g = static_cast<uint32_t>(y * 255 / h),
                           r = 160;
            p[static_cast<size_t>(y) * w + x] = b | g << 8 | r << 16 | static_cast<uint32_t>(a) << 24;
        }
    return p;
}

BenchSurface::BenchSurface(int width, int height, int pitch)
    : m_width(width)
    , m_height(height)
    , m_pitch(pitch)
    , m_pixels(static_cast<size_t>(pitch) * height, 0xFF203040u)
{
}

LockedPixels* BenchSurface::lock(const IntRect& rect)
{
    // A rectangle that is empty or reaches outside is refused, not clipped.
    if (rect.isEmpty() || rect.left < 0 || rect.top < 0 || rect.right > m_width || rect.bottom > m_height)
        return nullptr;
    // With a pitch of 672, left 10 and top 2 start at pixel 1354.
    m_locked = { rect.width(), rect.height(), m_pitch,
        m_pixels.data() + static_cast<size_t>(rect.top) * m_pitch + rect.left };
    return &m_locked;
}

LockedPixels* BenchSurface::lockAll()
{
    m_locked = { m_width, m_height, m_pitch, m_pixels.data() };
    return &m_locked;
}

void MedianCollector::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        // Medians exist only for benchmarks run with repetitions; single runs are passed over.
        if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median")
            continue;
        double v;
        if (m_counter.empty()) {
            // This time is in the benchmark's own unit, so callers wanting microseconds must
            // register with that unit.
            v = run.GetAdjustedRealTime();
        } else {
            auto it = run.counters.find(m_counter);
            if (it == run.counters.end())
                continue;
            v = it->second.value;
        }
        std::string name = run.run_name.function_name;
        if (!run.run_name.args.empty())
            name += "/" + run.run_name.args;
        m_values.emplace_back(std::move(name), v);
    }
}

double MedianCollector::value(const std::string& name) const
{
    for (const auto& [n, v] : m_values)
        if (n == name)
            return v;
    // Zero also stands for a name that was never collected.
    return 0.0;
}
