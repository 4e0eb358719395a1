// The bubble that stuns every other fish when the player eats it. Its strip is in PNG
// frames.
#pragma once

#include "game/fish/kinds/BonusBubble2X.h"

class BonusBubbleStun : public BonusBubble2X {
public:
    BonusBubbleStun() { m_usePngFrames = true; }
};
