/*
 * Keeps a stopwatch in one signed count: start adds the counter's reading and stop subtracts it,
 * leaving minus the elapsed ticks. With 200 ticks stored, starting at 1000 holds 800, and stopping
 * at 1100 leaves -300 before the overhead is added back.
 */
#include "platform/PerfTimer.h"

#include "host/Clock.h"
#include "host/Services.h"

namespace {

bool g_calibrated = false;
int64_t g_frequency = 1;
int64_t g_overhead = 0;

// Without a clock installed the counter stands at 0.
int64_t now()
{
    const host::Clock* clock = host::services().clock;
    return clock ? static_cast<int64_t>(clock->counter()) : 0;
}

} // namespace

void PerfTimer::calibrate()
{
    const host::Clock* clock = host::services().clock;
    if (g_calibrated || !clock)
        return;
    // Set before the trial run because start calls calibrate again; the overhead is still 0, so
    // the trial gives the raw cost.
    g_calibrated = true;
    const int64_t frequency = static_cast<int64_t>(clock->counterFrequency());
    g_frequency = frequency ? frequency : 1;
    PerfTimer empty;
    empty.start();
    empty.stop();
    g_overhead = -empty.m_count;
}

void PerfTimer::start()
{
    calibrate();
    // Quirk: restarting timer drops its count
    if (m_count >= 0)
        m_count = now();
    else
        m_count += now();
}

void PerfTimer::stop()
{
    if (m_count <= 0)
        return;
    const int64_t t = now();
    const int64_t started = m_count;
    m_count -= t;
    // Less time than the overhead itself counts as none.
    if (t - started < g_overhead)
        m_count = 0;
    else
        m_count += g_overhead;
}

double PerfTimer::seconds() const
{
    // Stopping a copy leaves this timer running; a stopped copy is unchanged.
    PerfTimer copy = *this;
    copy.stop();
    return static_cast<double>(-copy.m_count) / static_cast<double>(g_frequency);
}
