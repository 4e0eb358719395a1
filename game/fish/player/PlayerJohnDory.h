// The john dory form: its special opens the mouth and sucks in, for as long
// as its charge lasts or the button is held, the fish in a 150 x 120 zone in
// front of it: those it may eat are swallowed when the mouth closes, bigger
// ones are only pulled toward it. The charge refills between sucks.
#pragma once

#include "game/fish/player/PlayerForm.h"

#include <vector>

class AnimImage;
class ParticleSystem;
class SoundHandle;

// The suck: the mouth opens, sucks, closes, and is done.
enum class SuckPhase : int { opening = 0, sucking = 1, closing = 2, done = 3 };

class JohnDoryPlayer : public PlayerForm {
public:
    JohnDoryPlayer();
    ~JohnDoryPlayer() override;

    std::string className() const override { return "PlayerFish"; }
    // The two suck effects, then the player's strips; the suck plays the
    // eat strip, when there is one.
    void setAnimPath(const std::string& path) override;
    void createEffects() override;
    void update(UpdateContext& context) override;
    void startSpecial() override;
    void updateSpecial(UpdateContext& context) override;
    // Ends the suck: the mouth closes.
    void endSpecial() override;
    void abandonSpecial() override;
    void onRightButtonDown() override;
    // Bitten mid-suck, it swallows what it holds first.
    void startEaten(FishBase* eater, float seconds) override;
    float getSpecialMeter() const override;

    // Takes the fish in the zone and pulls the ones it cannot eat.
    virtual void updateSuck();
    virtual void stopSuck();
    // The pulled fish go free.
    virtual void releaseSucked();

    SuckPhase suckPhase() const { return m_suckPhase; }
    float suckCharge() const { return m_suckCharge; }
    void setSuckCharge(float charge) { m_suckCharge = charge; }
    const std::vector<FishBase*>& suckedFish() const { return m_suckedFish; }
    ParticleSystem* suckFxLR() const { return m_suckFxLR; }
    ParticleSystem* suckFxRL() const { return m_suckFxRL; }

private:
    void stopSuckEffects();

    SuckPhase m_suckPhase = SuckPhase::opening;
    AnimImage* m_suckAnim = nullptr; // the eat strip, or none without one
    float m_suckCharge = 0.6f;
    ParticleSystem* m_suckFxLR = nullptr; // a child
    ParticleSystem* m_suckFxRL = nullptr; // a child
    std::vector<FishBase*> m_suckedFish; // no references: the pools own the fish
    bool m_suckToRight = false;
    SoundHandle* m_suckSound = nullptr; // released with the fish
};
