// A fish that homes on the player for as long as nothing else takes it
// elsewhere.
#pragma once

#include "game/fish/AIFish.h"

class SuicideFish : public AIFish {
public:
    // Swim and turn strips, and the eat strip only for a size above 0.1
    // (the template sets the size before the strips).
    void setAnimPath(const std::string& path) override;
    void chooseBehaviour() override { startSpecial(); }
    // Straight at the player's head at its top speed; without a player it
    // holds its course.
    void doSpecial(UpdateContext& context) override;
};
