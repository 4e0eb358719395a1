// A computer fish with a particle trail that runs while it is in play: the
// base of the golden and the poison minnow.
#pragma once

#include "game/fish/AIFish.h"

class ParticleSystem;

class TrailFish : public AIFish {
public:
    void AddToPlay() override;
    void TakeOutOfPlay() override;

    ParticleSystem* trailEffect() const { return m_trailEffect; }

protected:
    // The trail from file, scaled to undo the fish's own scale, as the first
    // child (behind the animation set) or the last; then the computer fish's
    // effects.
    void createTrail(const std::string& file, bool behind);

private:
    ParticleSystem* m_trailEffect = nullptr; // a child
};
