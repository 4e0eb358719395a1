// A puffer fish: when a bigger player comes near it puffs up, and while
// puffed it cannot be eaten and bounces and stuns what touches it, costing
// the player points.
#pragma once

#include "engine/core/CollisionRect.h"
#include "game/fish/AIFish.h"

class AnimImage;

// The puff, step by step.
enum class PufferPhase : int { deflated = 0, aboutToPuff = 1, inflating = 2, puffed = 3, deflating = 4 };

class PufferFish : public AIFish {
public:
    PufferFish();

    // The fish strips, then the puff strip path + "puff\puff_cycle.";
    // every strip centred.
    void setAnimPath(const std::string& path) override;
    // Also the rectangle the puff grows from.
    void setCollisionRect(const CollisionRect& rect) override;
    // Starts the puff, after 1.5 s in a state that allows it.
    void startSpecial() override;
    void chooseBehaviour() override;
    // A bigger player within sight, in any direction, makes it puff.
    void checkReactions(UpdateContext& context) override;
    // The puff: about to puff, inflating, puffed, deflating, done.
    void doSpecial(UpdateContext& context) override;
    void updateAnimState(UpdateContext& context) override;
    bool canEat(FishBase* other) override;
    bool isEdibleBy(FishBase* eater) override;
    void freeze() override;
    // Bounces off what touches it while puffed.
    void collide(FishBase* other) override;

    // The collision rectangle grown with the puff strip's frame.
    virtual void updatePuffRect();

    PufferPhase puffPhase() const { return m_puffPhase; }
    int puffAnimIndex() const { return m_puffAnimIndex; }
    const CollisionRect& baseCollisionRect() const { return m_baseCollisionRect; }

private:
    // The puff strip plays backward to its first frame.
    void startDeflating();
    float stripHeight(int index) const;

    int m_puffAnimIndex = -1;
    float m_puffTimer = 0.0f;
    float m_sinceBounceScore = 0.0f;
    PufferPhase m_puffPhase = PufferPhase::deflated;
    AnimImage* m_puffAnim = nullptr; // a child of the animation set
    float m_puffGrowth = 0.75f;
    CollisionRect m_baseCollisionRect;
};
