// The time service: millisecond ticks that wrap after 2^32 ms, counted from a
// point outside the program (the game seeds its generator with them), and a
// monotonic high-resolution counter.
#pragma once

#include <cstdint>

namespace host {

class Clock {
public:
    virtual ~Clock() = default;

    // Milliseconds of a monotonic clock truncated to 32 bits; differences
    // taken in unsigned arithmetic stay right across the wrap.
    virtual std::uint32_t ticks() const = 0;

    // A monotonic counter and the number of its counts per second.
    virtual std::uint64_t counter() const = 0;
    virtual std::uint64_t counterFrequency() const = 0;
};

} // namespace host
