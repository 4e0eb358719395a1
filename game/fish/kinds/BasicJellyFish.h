// A jelly fish that rises in pulses, drifting between bursts, and stuns
// whatever touches it. Nothing can eat it, and it eats nothing.
#pragma once

#include "game/fish/AIFish.h"

class BasicJellyFish : public AIFish {
public:
    BasicJellyFish();

    // One strip, path + "jelly.", played once at 30 frames a second by the
    // pulse.
    void setAnimPath(const std::string& path) override;
    // The pulse drives the strip and the facing.
    void updateAnimState(UpdateContext&) override { }
    // Its sideways direction flips at random, and stays flipped for the
    // next spawn; see-through, and too big to eat.
    void AddToPlay() override;
    void doEnter(UpdateContext&) override { startSpecial(); }
    void chooseBehaviour() override { startSpecial(); }
    void startWander() override { startSpecial(); }
    // It does not leave when told to.
    void startExit() override { }
    // Bursts up and sideways, drifts, and winds up for the next burst,
    // until it has risen off the top.
    void doSpecial(UpdateContext& context) override;
    // Stuns what touches it, unless of its own size.
    void collide(FishBase* other) override;
    // Mended: the jelly never bites
    bool canEat(FishBase*) override { return false; }
    void eatFish(FishBase*) override { }
    bool eaten(FishBase*) override { return false; }

    float pulseTimer() const { return m_pulseTimer; }

private:
    float m_pulseTimer = -1.0f;
};
