// A golden prey fish with a sparkling trail that only the player may eat.
#pragma once

#include "game/fish/GameFiles.h"
#include "game/fish/kinds/TrailFish.h"

class GoldenMinnow : public TrailFish {
public:
    GoldenMinnow();

    // The golden trail behind the animation set.
    void createEffects() override { createTrail(gamefiles::goldenTrailFx, true); }
    bool isEdibleBy(FishBase* eater) override;
    void chooseBehaviour() override { startWander(); }
};
