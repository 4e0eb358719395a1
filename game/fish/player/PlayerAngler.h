// The angler form: its special lights a lure in front of its head for up to
// 4 s, and every fish on the stage swims toward it while the light pulses.
#pragma once

#include "engine/core/CollisionRect.h"
#include "engine/core/Object.h"
#include "game/fish/player/PlayerForm.h"

class ImageSprite;
class SoundHandle;

// The lure light's phases: it appears, pulses slowly, then faster until it
// settles, vanishes, and is out.
enum class GlowState : int { appearing = 0, pulsing = 1, settling = 2, vanishing = 3, out = 4 };

class AnglerPlayer : public PlayerForm {
public:
    AnglerPlayer();
    ~AnglerPlayer() override;

    std::string className() const override { return "PlayerFish"; }
    // The light in the stage's play group and the looping lure sound, once;
    // then the player's effects.
    void createEffects() override;
    void update(UpdateContext& context) override;
    void startSpecial() override;
    void updateSpecial(UpdateContext& context) override;
    void endSpecial() override;
    void abandonSpecial() override;
    void onLeftButtonUp() override { }
    // The light goes out at once, then the player's bite.
    void startEaten(FishBase* eater, float seconds) override;
    void updateCollisionRect() override;
    const CollisionRect& getTouchRect() const override { return m_touchRect; }
    bool canEat(FishBase* other) override;
    float getSpecialMeter() const override;

    // The light through its phases.
    virtual void updateLureGlow(UpdateContext& context);

    GlowState glowState() const { return m_glowState; }
    float lureTime() const { return m_lureTime; }
    ImageSprite* glowImage() const { return m_glowImage.get(); }

private:
    // Every lured fish of the stage lets go.
    void releaseLuredFish();
    // Out at once, its sound stopped.
    void putOutLight();

    float m_lureTime = 0.0f;
    float m_glowTimer = 0.0f;
    GlowState m_glowState = GlowState::out;
    engine::RefPtr<ImageSprite> m_glowImage; // in the play group
    SoundHandle* m_lureSound = nullptr; // released with the fish
    CollisionRect m_lureRect;
    CollisionRect m_lureRectScaled;
    CollisionRect m_touchRect;
};
