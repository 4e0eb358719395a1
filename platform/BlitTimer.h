// The blit statistics: time spent in the image kernels and pixels drawn,
// gathered over one frame, from which the fill rate comes.
#pragma once

#include "platform/PerfTimer.h"

#include <cstdint>

struct BlitTimer {
    PerfTimer timer;
    uint64_t pixels = 0;
};

// The one process-wide instance.
BlitTimer& blitTimer();

// Time and pixel count back to 0, once a frame.
void resetBlitStats();

// Pixels per second of blitting; infinite when no time was measured.
double getBlitFillRate();
