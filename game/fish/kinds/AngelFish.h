// A slow reef fish that wanders or crosses by a coin toss. Its bounds sit
// 8 px inside its frames, and only the fish file's collision rectangle lets
// a mouth reach it.
#pragma once

#include "game/fish/AIFish.h"

class AngelFish : public AIFish {
public:
    // The shown strip's bounds shrunk by 8 px a side, then scaled; the
    // collision rectangles are left as they are.
    void updateBounds() override;
    void chooseBehaviour() override;
};
