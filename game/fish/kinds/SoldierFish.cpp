/*
 * Picks what a schooling fish does next: its school first, otherwise a weighted draw.
 */
#include "game/fish/kinds/SoldierFish.h"

#include "engine/core/Random.h"

void SoldierFish::chooseBehaviour()
{
    if (m_school)
        startSchool();
    else if (randomFloat(0.0f, 1.0f) < 0.4f)
        startWander();
    else
        startCross();
}
