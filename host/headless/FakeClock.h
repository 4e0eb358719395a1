// A clock that stands still until a test sets or advances it. The counter
// counts microseconds and goes on past the wrap of the ticks.
#pragma once

#include "host/Clock.h"

namespace host {

class FakeClock : public Clock {
public:
    static constexpr std::uint64_t ticksPerSecond = 1000000;

    explicit FakeClock(std::uint32_t ticks = 0) { set(ticks); }

    std::uint32_t ticks() const override { return static_cast<std::uint32_t>(m_micros / 1000); }
    std::uint64_t counter() const override { return m_micros; }
    std::uint64_t counterFrequency() const override { return ticksPerSecond; }

    // Puts the clock at `ticks` milliseconds, the counter with it; tests set
    // it once, a little below 2^32 to cross the wrap.
    void set(std::uint32_t ticks) { m_micros = std::uint64_t(ticks) * 1000; }
    // Moves time on; the ticks wrap at 2^32 ms while the counter goes on.
    void advance(std::uint32_t milliseconds) { advanceMicros(std::uint64_t(milliseconds) * 1000); }
    void advanceMicros(std::uint64_t micros) { m_micros += micros; }

private:
    std::uint64_t m_micros = 0;
};

} // namespace host
