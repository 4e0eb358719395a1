// A predator that announces itself: it waits off screen while a danger sign
// blinks at the edge of the view, then rushes across. A smaller player may
// bite its tail, which sends it chasing; between attacks its tail is safe.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/BlinkImage.h"
#include "game/fish/AIFish.h"

class Barracuda : public AIFish {
public:
    Barracuda();

    // The sign is made the first time and joins the current stage's top
    // group.
    void AddToPlay() override;
    // The sign at the view's edge nearer the fish, blinking, and the warning
    // sound.
    void onSpawned() override;
    void doEnter(UpdateContext& context) override;
    void update(UpdateContext& context) override;
    void chooseBehaviour() override { startCross(); }
    // Only at the player, once the last attack has cooled down.
    void attack(FishBase* other) override;
    void startEaten(FishBase* eater, float seconds) override;
    bool eaten(FishBase* eater) override;
    // Not stunned: it turns away from the stunner.
    void stun(float seconds, FishBase* stunner, bool showEffect) override;
    void TakeOutOfPlay() override;

    float warningTime() const { return m_warningTime; }
    float attackCooldown() const { return m_attackCooldown; }
    BlinkImage* dangerSign() const { return m_dangerSign.get(); }

private:
    // At the fish's y, at the left edge of the view when the fish's x is
    // below leftOf, else at the right edge.
    void placeSign(float leftOf);

    float m_warningTime = 0.0f;
    float m_attackCooldown = 0.0f;
    engine::RefPtr<BlinkImage> m_dangerSign;
};
