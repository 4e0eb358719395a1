/*
 * Draws pseudo-random numbers from one process-wide state, unless an installed source answers
 * instead.
 */
#include "host/CRuntime.h"

#include <cfenv>
#include <cstdint>
#include <utility>

namespace host {

namespace {
    std::uint32_t g_randState = 1;
    std::function<int()> g_randSource;
}

void srand(unsigned int seed) { g_randState = seed; }

int rand()
{
    if (g_randSource)
        return g_randSource();
    // The arithmetic wraps modulo 2^32. From state 1 it gives 2745024, whose upper half is the
    // result 41.
    g_randState = g_randState * 214013u + 2531011u;
    return static_cast<int>((g_randState >> 16) & 0x7FFF);
}

void setRandSource(std::function<int()> source) { g_randSource = std::move(source); }

void maskFloatingPointTraps() { fedisableexcept(FE_ALL_EXCEPT); }

} // namespace host
