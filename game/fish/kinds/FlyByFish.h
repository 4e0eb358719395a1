// A fish that crosses the stage once, in the direction its spawn side
// gives, and leaves. Only a bigger fish can eat it; a smaller one that
// bites it makes it chase.
#pragma once

#include "game/fish/AIFish.h"

class FlyByFish : public AIFish {
public:
    FlyByFish();

    // Quirk: fly-by direction by 320 px
    void onSpawned() override { m_crossesRight = getX() < 320.0f; }
    // The computer fish's cross without schools, in the spawn direction.
    void startCross() override;
    void chooseBehaviour() override { startCross(); }
    bool eaten(FishBase* eater) override;

    bool crossesRight() const { return m_crossesRight; }

private:
    bool m_crossesRight = false;
};
