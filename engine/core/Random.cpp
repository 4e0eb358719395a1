/*
 * Maps one host::rand draw per call linearly onto the given range, working in double.
 */
#include "engine/core/Random.h"

#include "host/CRuntime.h"

int randomInt(int lo, int hi)
{
    // For lo 5 and hi 8, the top draw 32767 gives about 7.999999997, which is cut to 7.
    const double f = static_cast<double>(static_cast<float>(lo))
        + (static_cast<double>(host::rand()) * randomScale) * static_cast<double>(hi - lo);
    // Quirk: randomInt truncates
    return static_cast<int>(f);
}

float randomFloat(float min, float max)
{
    const double f = static_cast<double>(min)
        + (static_cast<double>(host::rand()) * randomScale) * (static_cast<double>(max) - min);
    // Quirk: random floats reach the maximum
    return static_cast<float>(f);
}
