#include "host/CRuntime.h"

#include <cfenv>
#include <cstdint>

namespace host {

namespace {
    std::uint32_t g_randState = 1;
}

void srand(unsigned int seed) { g_randState = seed; }

int rand()
{
    g_randState = g_randState * 214013u + 2531011u;
    return static_cast<int>((g_randState >> 16) & 0x7FFF);
}

void maskFloatingPointTraps() { fedisableexcept(FE_ALL_EXCEPT); }

} // namespace host
