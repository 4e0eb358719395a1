// A floating mine: it sinks to a depth, bobs there, and explodes when a fish
// touches it or the player stuns it, taking the toucher with it. Mines told
// to leave go off one after another, in the order their stage told them.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/FrameAnim.h"
#include "game/fish/AIFish.h"

class Mine : public AIFish {
public:
    Mine();

    // The mine strip, path + "mine" numbered from 0, not recoloured and
    // centred; then the fall and explosion effects.
    void setAnimPath(const std::string& path) override;
    // The explosion strip, hidden; no stun effect and no eye.
    void createEffects() override;
    void updateAnimState(UpdateContext& context) override;
    // Head and tail both at the centre of the last collision rectangle; the
    // mouth at the head, unscaled.
    void updateSpots() override;
    // Around the mine's position, mirrored.
    void updateCollisionRect() override;
    // While exploding, only the explosion runs.
    void update(UpdateContext& context) override;
    void AddToPlay() override;
    // Quirk: a mine leaves play by itself
    void TakeOutOfPlay() override { }
    void doEnter(UpdateContext& context) override;
    void startSpecial() override;
    void chooseBehaviour() override { startSpecial(); }
    void startWander() override { startSpecial(); }
    void doSpecial(UpdateContext& context) override;
    void collide(FishBase* other) override;
    // Only a stun by the player sets it off.
    void stun(float seconds, FishBase* stunner, bool showEffect) override;
    void startExit() override;
    void doExit(UpdateContext& context) override;
    bool canEat(FishBase*) override { return false; }
    bool isSmallerThan(float) override { return false; }
    bool isEdibleBy(FishBase*) override { return false; }
    bool eaten(FishBase*) override { return false; }
    void eatFish(FishBase*) override { }

    virtual void updateExploding(UpdateContext& context);
    // Does nothing while already exploding.
    virtual void explode();
    virtual void bob(int ignored, bool enable);

    bool isExploding() const { return m_exploding; }
    float fallDepth() const { return m_fallDepth; }
    float exitDelay() const { return m_exitDelay; }
    FrameAnim* explosionAnim() const { return m_explosionAnim.get(); }
    ParticleSystem* explosionEffect() const { return m_explosionEffect; }
    ParticleSystem* fallEffect() const { return m_fallEffect; }

private:
    float m_fallDepth = 0.0f;
    float m_bobRate;
    float m_bobTime;
    bool m_exploding = false;
    ParticleSystem* m_explosionEffect = nullptr; // a child
    engine::RefPtr<FrameAnim> m_explosionAnim; // also a child
    ParticleSystem* m_fallEffect = nullptr; // a child
    float m_exitDelay = 0.0f;
};
