// An accumulating stopwatch over the host's high-resolution counter, with the
// cost of an empty start and stop measured once and taken off every interval.
#pragma once

#include <cstdint>

class PerfTimer {
public:
    void start();
    void stop();
    // The accumulated time, a running interval included (the timer keeps running).
    double seconds() const;

    // Counter ticks per second and the overhead, taken on the first use with
    // a clock installed.
    static void calibrate();

private:
    // Stopped: minus the accumulated ticks. Running: the start tick shifted
    // back by the accumulated ticks.
    int64_t m_count = 0;
};
