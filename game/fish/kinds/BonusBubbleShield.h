// The bubble that gives the player a shield charge; a trail of stars rides
// along with it.
#pragma once

#include "game/fish/kinds/BonusBubble2X.h"

class BonusBubbleShield : public BonusBubble2X {
public:
    BonusBubbleShield() { m_usePngFrames = true; }

    void createEffects() override;
};
