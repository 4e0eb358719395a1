// The player's fish, as computer fish see it: its state, and the poison and
// school bonus they give it. The player's own behaviour derives from it.
#pragma once

#include "game/fish/FishBase.h"

enum class PlayerFishState : int {
    Swim = 0,
    Grow = 1,
    BeingEaten = 2,
    Dead = 3,
    Spawning = 4,
    Invincible = 5,
    Fury = 6,
    Special = 7,
};

class PlayerFish : public FishBase {
public:
    virtual PlayerFishState getState() const = 0;
    // Poisons the player for seconds; source and flag are not used.
    virtual void poison(float seconds, FishBase* source, bool flag) = 0;
    // The player ate the last live member of a school.
    virtual void schoolBonus() = 0;
};
