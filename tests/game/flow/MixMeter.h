// What a headless run plays through the game's own mixer, measured as a
// recording of it would be: its highest sample, the samples that reach full
// scale and its level.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

class MixMeter {
public:
    static constexpr int fullScale = 32767;

    void hear(const std::vector<std::int16_t>& mixed)
    {
        for (const std::int16_t sample : mixed) {
            const int size = std::abs(int(sample));
            m_peak = std::max(m_peak, size);
            if (sample == std::numeric_limits<std::int16_t>::max()
                || sample == std::numeric_limits<std::int16_t>::min())
                ++m_clipped;
            m_squares += double(sample) * double(sample);
        }
        m_samples += mixed.size();
    }

    int peak() const { return m_peak; }
    // Samples, left or right, at +32767 or -32768: the mixer clips a louder
    // sum to them, and a recording cannot tell the two apart. It never
    // clips to -32767.
    std::size_t clipped() const { return m_clipped; }
    // Root mean square, as a share of full scale.
    double rms() const { return m_samples ? std::sqrt(m_squares / double(m_samples)) / fullScale : 0.0; }

    // Decibels below full scale of a sample's size (or of an average of
    // sizes).
    static double dbfs(double size) { return 20.0 * std::log10(size / fullScale); }

private:
    int m_peak = 0;
    std::size_t m_clipped = 0;
    double m_squares = 0;
    std::size_t m_samples = 0;
};
