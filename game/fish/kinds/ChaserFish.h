// A fish that gives chase to the player whenever the player comes within
// twice its sight, in any direction.
#pragma once

#include "game/fish/AIFish.h"

class ChaserFish : public AIFish {
public:
    // Chase the player when near and not chasing already; otherwise (and
    // on a stage without a player) wander.
    void chooseBehaviour() override;
};
