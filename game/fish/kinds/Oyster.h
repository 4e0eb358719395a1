// The oyster: it rests shut on the sea floor, opens now and then to show its
// pearl, and bites whatever lies in its mouth when it shuts. The player takes
// the pearl (a black one is worth five times as much, a bubble one gives a
// life) without the oyster leaving play. It lives in the mid-ground, so its
// points and rectangles are where that layer shows.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Vec2.h"
#include "game/fish/AIFish.h"

class AttachedFx;
class ParticleSystem;
class Selector;

enum class OysterPhase : int { shut = 0, opening = 1, open = 2, shutting = 3 };

class Oyster : public AIFish {
public:
    using PearlKind = ::PearlKind;

    Oyster();
    ~Oyster() override;

    // The opening strip (path + "open.", not recoloured, centred), the
    // pearl images, and the pearl's sound in the game's sound bank.
    void setAnimPath(const std::string& path) override;
    // The chomp when it shuts and the glow round its pearl; no stun effect.
    void createEffects() override;
    void setFoodValue(float value) override;

    void AddToPlay() override;
    void startWander() override;
    void doWander(UpdateContext& context) override;
    void chooseBehaviour() override;
    // Opens, unless it was told to leave.
    void startSpecial() override;
    void doSpecial(UpdateContext& context) override;
    void startExit() override { m_shutForGood = true; }
    // Eats what lies in its mouth, unless something there is too big for
    // it: then it stays open a little longer.
    void bite();
    void eatFish(FishBase* victim) override;

    // Edible, and smaller than anything, only while open with its pearl out.
    bool canEat(FishBase*) override { return false; }
    bool isSmallerThan(float size) override;
    bool isEdibleBy(FishBase* eater) override;
    void startEaten(FishBase* eater, float seconds) override;
    void updateBeingEaten(UpdateContext& context) override;
    // The pearl is gone; the oyster stays.
    bool eaten(FishBase* eater) override;

    void updateSpots() override;
    void updateCollisionRect() override;
    void updateAnimState(UpdateContext& context) override;

    PearlKind getPearlKind() const override { return m_pearlKind; }
    OysterPhase openPhase() const { return m_openPhase; }
    bool hasPearl() const { return m_hasPearl; }
    Selector* pearlSprite() const { return m_pearlSprite; }
    ParticleSystem* chompEffect() const { return m_chompEffect; }
    AttachedFx* pearlEffect() const { return m_pearlEffect.get(); }

private:
    // Draws the kind of a new pearl, and its worth.
    void choosePearl();
    // The opening strip's current frame over its frame count; 0 without
    // frames.
    float openFraction() const;
    void setPearlScale(float scale);
    // Plays the opening strip once, forward or backward.
    void playStrip(float framesPerSecond);

    OysterPhase m_openPhase = OysterPhase::shut;
    Selector* m_pearlSprite = nullptr; // a child
    ParticleSystem* m_chompEffect = nullptr; // a child
    bool m_hasPearl = true;
    PearlKind m_pearlKind = PearlKind::pearl;
    float m_baseFoodValue = 0.0f;
    bool m_shutForGood = false;
    engine::RefPtr<AttachedFx> m_pearlEffect;
    Vec2 m_pearlPos { 0.0f, 15.0f };
};
