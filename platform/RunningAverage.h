// The average of the last N samples, kept in a ring with a running total so
// that each push costs the same.
#pragma once

#include <cstdint>
#include <vector>

class RunningAverage {
public:
    explicit RunningAverage(int count)
        : m_samples(static_cast<std::size_t>(count), 0)
    {
    }

    void push(std::int32_t value)
    {
        m_total += value - m_samples[m_oldest];
        m_samples[m_oldest] = value;
        m_oldest = (m_oldest + 1) % m_samples.size();
    }

    // Truncated toward zero.
    std::int32_t average() const { return m_total / static_cast<std::int32_t>(m_samples.size()); }

private:
    std::vector<std::int32_t> m_samples;
    std::size_t m_oldest = 0;
    std::int32_t m_total = 0;
};
