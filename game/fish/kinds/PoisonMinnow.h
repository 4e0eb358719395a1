// A green prey fish with a trail of poison: the player who eats it is
// poisoned, unless in a fury. It never bites.
#pragma once

#include "game/fish/GameFiles.h"
#include "game/fish/kinds/TrailFish.h"

class PoisonMinnow : public TrailFish {
public:
    PoisonMinnow();

    // The poison trail over the animation set.
    void createEffects() override { createTrail(gamefiles::poisonTrailFx, false); }
    bool canEat(FishBase*) override { return false; }
    void chooseBehaviour() override;
    bool eaten(FishBase* eater) override;
};
