// What the stage tests read of a fish type's spawn bands.
#pragma once

#include "game/fish/FishType.h"

#include <algorithm>

// Whether some band of the type lets at least one fish of it in: a type
// whose every band holds none never swims.
inline bool hasBandAboveZero(const FishType& type)
{
    return std::any_of(
        type.bands().begin(), type.bands().end(), [](const SpawnBand& band) { return band.maxCount > 0; });
}
