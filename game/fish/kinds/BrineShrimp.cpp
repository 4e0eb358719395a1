/*
 * Loads two strips and chooses schooling over wandering when a school is set.
 */
#include "game/fish/kinds/BrineShrimp.h"

void BrineShrimp::setAnimPath(const std::string& path)
{
    loadAnims(path + "swim\\swim_cycle.", path + "turn\\turn_cycle.", "", "");
}

void BrineShrimp::chooseBehaviour()
{
    if (m_school)
        startSchool();
    else
        startWander();
}
