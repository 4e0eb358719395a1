// The star bubble: points for the player, or extra time in the timed game,
// where it shows the time bubble's strip. Each bubble draws its own worth,
// 10 to 40 in steps of 10, which the fish file's food value multiplies.
#pragma once

#include "game/fish/kinds/BonusBubble2X.h"

class BonusBubbleStar : public BonusBubble2X {
public:
    BonusBubbleStar();

    void setAnimPath(const std::string& path) override;
    void setFoodValue(float value) override { m_foodValue *= value; }
    void createEffects() override;
};
