// The lion form: its special kicks it upward for half a second, and the
// fish it hits on the way up are knocked away and stunned, one hit every
// 0.4 s at most.
#pragma once

#include "engine/core/CollisionRect.h"
#include "game/fish/player/PlayerForm.h"

class LionPlayer : public PlayerForm {
public:
    LionPlayer();

    std::string className() const override { return "PlayerFish"; }
    void update(UpdateContext& context) override;
    void startSpecial() override;
    void updateSpecial(UpdateContext& context) override;
    void endSpecial() override;
    void abandonSpecial() override;
    void onLeftButtonUp() override { }
    // A hit while leaping up: the lion bounces back, the other fish is
    // pushed and stunned.
    void collide(FishBase* other) override;
    void updateCollisionRect() override;
    const CollisionRect& getTouchRect() const override { return m_touchRect; }
    float getSpecialMeter() const override;

    float leapTime() const { return m_leapTime; }

private:
    float m_leapTime = 0.0f;
    float m_hitCharge = 9999.0f; // seconds since the last hit
    CollisionRect m_touchRectLocal;
    CollisionRect m_touchRectScaled;
    CollisionRect m_touchRect;
};
