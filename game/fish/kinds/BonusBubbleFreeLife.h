// The bubble that gives the player an extra life. The timed game has no
// lives to give, so there it leaves play as soon as it spawns.
#pragma once

#include "game/fish/kinds/BonusBubble2X.h"

class BonusBubbleFreeLife : public BonusBubble2X {
public:
    BonusBubbleFreeLife() { m_usePngFrames = true; }

    void onSpawned() override;
};
