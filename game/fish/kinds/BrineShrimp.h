// The smallest prey: it never bites, and swims in its school when it has
// one.
#pragma once

#include "game/fish/AIFish.h"

class BrineShrimp : public AIFish {
public:
    // Swim and turn strips only.
    void setAnimPath(const std::string& path) override;
    bool canEat(FishBase*) override { return false; }
    void chooseBehaviour() override;
};
