#include "host/SystemClock.h"

#include <time.h>

namespace host {

namespace {
    std::uint64_t monotonicNanos()
    {
        timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return std::uint64_t(ts.tv_sec) * 1000000000u + std::uint64_t(ts.tv_nsec);
    }
}

// The monotonic clock counts from boot, like the original's tick count.
std::uint32_t SystemClock::ticks() const { return static_cast<std::uint32_t>(monotonicNanos() / 1000000u); }

std::uint64_t SystemClock::counter() const { return monotonicNanos(); }

std::uint64_t SystemClock::counterFrequency() const { return 1000000000u; }

} // namespace host
