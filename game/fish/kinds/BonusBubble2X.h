// A bonus bubble: it rises (or, thrown with a negative top speed, sinks)
// through the stage until the player eats it or it leaves off the top or
// the bottom. Only the player can eat it; the player's fish decides the
// reward by the class. This one doubles points; the others derive from it.
#pragma once

#include "engine/core/Object.h"
#include "game/fish/AIFish.h"

class AttachedFx;

class BonusBubble2X : public AIFish {
public:
    BonusBubble2X();
    ~BonusBubble2X() override;

    // One strip whose stem is the path itself.
    void setAnimPath(const std::string& path) override;
    void updateAnimState(UpdateContext& context) override;

    void AddToPlay() override;
    void TakeOutOfPlay() override;
    void doEnter(UpdateContext& context) override;
    void doSpecial(UpdateContext& context) override;
    void chooseBehaviour() override { startSpecial(); }
    // A bubble that is not a static spawn starts moving by its top speed.
    void startSpecial() override;
    void leave() override { }
    void stun(float, FishBase*, bool) override { }

    bool canEat(FishBase*) override { return false; }
    bool isSmallerThan(float) override { return false; }
    // Only the current stage's player, and not while it is being eaten.
    bool isEdibleBy(FishBase* eater) override;

    // Shrinks the bubble to 0.1 at once, then grows it to targetScale over
    // seconds.
    void pop(float seconds, float targetScale);

    bool isPopping() const { return m_popping; }
    AttachedFx* starEffect() const { return m_starEffect.get(); }

protected:
    // The star effect that rides along while the bubble is in play, at an
    // offset; it follows the play group of the stage current at its start.
    void makeStarEffect(float offsetX, float offsetY);
    // The scene scale, bounds, points and rectangles at a new size.
    void resize(float scale);

private:
    bool m_popping = false;
    float m_popTime = 0.0f;
    float m_popDuration = 0.0f;
    float m_popTargetScale = 1.0f;
    engine::RefPtr<AttachedFx> m_starEffect;
};
