/*
 * Keeps the blit statistics in one function-local object, built on first use, which the reset
 * overwrites and the fill rate reads.
 */
#include "platform/BlitTimer.h"

#include <limits>

BlitTimer& blitTimer()
{
    static BlitTimer instance;
    return instance;
}

void resetBlitStats() { blitTimer() = BlitTimer(); }

double getBlitFillRate()
{
    const BlitTimer& t = blitTimer();
    const double seconds = t.timer.seconds();
    // Mended: idle fill rate is infinite
    if (seconds <= 0.0)
        return std::numeric_limits<double>::infinity();
    return static_cast<double>(t.pixels) / seconds;
}
