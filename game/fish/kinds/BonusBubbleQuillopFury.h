// The bubble that gives the player its Fury. Its strip is in PNG
// frames.
#pragma once

#include "game/fish/kinds/BonusBubble2X.h"

class BonusBubbleQuillopFury : public BonusBubble2X {
public:
    BonusBubbleQuillopFury() { m_usePngFrames = true; }
};
