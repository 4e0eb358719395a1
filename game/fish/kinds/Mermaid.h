// The mermaid: once the stage's goal is reached she swims across it with a
// trail of sparkles and throws falling bonuses behind her while she is well
// inside the stage. She cannot eat or be eaten and ignores being told to
// leave; outside the stage she waits until her bonuses are all gone.
#pragma once

#include "game/fish/AIFish.h"

#include <memory>

class ParticleSystem;

class Mermaid : public AIFish {
public:
    Mermaid();
    ~Mermaid() override;

    // Only the swim strip.
    void setAnimPath(const std::string& path) override;
    // The falling bonuses' template with a pool of 10, spawned only by her,
    // and the sparkles.
    void createEffects() override;

    bool canEat(FishBase*) override { return false; }
    bool isEdibleBy(FishBase*) override { return false; }
    void leave() override { }
    void chooseBehaviour() override { startSpecial(); }
    // Across the stage, away from the side she came in on.
    void startSpecial() override;
    void doSpecial(UpdateContext& context) override;
    void TakeOutOfPlay() override;
    // The bonuses of hers the player has eaten, counted afresh.
    int getEatenCount() const override;

    FishType* fallingType() const { return m_fallingType.get(); }
    ParticleSystem* sparkles() const { return m_sparkles; }

private:
    float m_dropTimer = -1.0f;
    ParticleSystem* m_sparkles = nullptr; // a child
    std::unique_ptr<FishType> m_fallingType;
};
