// The bubble that gives the player a burst of speed. Its strip is in JPEG
// frames, as the double-points bubble's.
#pragma once

#include "game/fish/kinds/BonusBubble2X.h"

class BonusBubbleSpeed : public BonusBubble2X { };
