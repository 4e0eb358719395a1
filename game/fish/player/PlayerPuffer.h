// The puffer form: its special swells the fish for 1.5 s. Puffed, it can
// neither eat nor be eaten, steers at a tenth of its strength, bounces off
// the stage's edges and knocks away and stuns the fish it touches.
#pragma once

#include "engine/core/CollisionRect.h"
#include "game/fish/player/PlayerForm.h"

class AnimImage;

// The player's puff; 1 is unused.
enum class PlayerPuffPhase : int { none = 0, inflating = 2, holding = 3, deflating = 4 };

class PlayerPuffer : public PlayerForm {
public:
    PlayerPuffer();

    // Quirk: the puffer answers NO CLASS
    std::string className() const override { return "NO CLASS"; }
    // The player's strips and the puff strip, every frame centred.
    void setAnimPath(const std::string& path) override;
    // Also the rectangle the puff grows from.
    void setCollisionRect(const CollisionRect& rect) override;
    void update(UpdateContext& context) override;
    void startSpecial() override;
    void updateSpecial(UpdateContext& context) override;
    // Puffed, it bounces off the stage's edges instead.
    void clampToScreen() override;
    void collide(FishBase* other) override;
    bool isEdibleBy(FishBase* eater) override;
    bool canEat(FishBase* other) override;
    // The stars and the meter placed for centred frames.
    void poison(float seconds, FishBase* source, bool flag) override;
    float getSpecialMeter() const override;

    // The collision rectangle grown in height with the puff strip's frame.
    virtual void updatePuffRect();

    PlayerPuffPhase puffPhase() const { return m_puffPhase; }
    AnimImage* puffAnim() const { return m_puffAnim; }

private:
    PlayerPuffPhase m_puffPhase = PlayerPuffPhase::none;
    int m_puffAnimIndex = -1;
    float m_holdTimer = 0.0f;
    AnimImage* m_puffAnim = nullptr; // in the animation set
    CollisionRect m_puffBaseRect; // the player file's, else the strips'
    float m_bounceCharge = 9999.9f; // seconds since the last scored bounce
};
