// A schooling fish; alone it wanders or crosses.
#pragma once

#include "game/fish/AIFish.h"

class SoldierFish : public AIFish {
public:
    // Its school when it has one; else wander two times in five, or cross.
    void chooseBehaviour() override;
};
