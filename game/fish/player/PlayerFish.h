// The fish the user steers: it follows the mouse's movement, dashes, eats
// and grows through the stage's size levels, is eaten, dies and respawns,
// and carries its bonuses and attachments. The four forms derive from it
// and replace its special move.
#pragma once

#include "engine/core/KeyListener.h"
#include "engine/core/Vec2.h"
#include "game/fish/FishBase.h"

#include <string>
#include <vector>

class FrameAnim;
class MeterBar;
class ParticleSystem;
class PlayerBubble;
class PlayerShield;
class StunBurst;

// The player's states keep their capitalised names, as the fish's do.
// NOLINTBEGIN(readability-identifier-naming)
enum class PlayerFishState : int {
    Swim = 0,
    Grow = 1,
    BeingEaten = 2,
    Dead = 3,
    Spawning = 4,
    Invincible = 5,
    Fury = 6,
    Special = 7,
};
// NOLINTEND(readability-identifier-naming)

// The Fury's hunt: pick the nearest prey, hunt it, then go back to where
// the Fury began.
enum class FuryMode : int { pickTarget = 0, hunt = 1, returning = 2 };

// One of the stage's size levels: the fish's eat size and display scale
// from the growth points at which the level begins.
struct SizeLevel {
    float size = 0.1f;
    float scale = 10.0f;
    int targetScore = 9999;
};

class PlayerFish : public FishBase, public KeyListener {
public:
    PlayerFish();
    ~PlayerFish() override;

    void update(UpdateContext& context) override;
    // The swim, turn, eat and idle strips under path, then the spawn effect.
    void setAnimPath(const std::string& path) override;
    void createEffects() override;
    bool canEat(FishBase* other) override;
    bool isSmallerThan(float size) override;
    bool isEdibleBy(FishBase* eater) override;
    void startEaten(FishBase* eater, float seconds) override;
    bool eaten(FishBase* eater) override;
    void eatFish(FishBase* victim) override;
    void eatFishFinish() override;
    void stun(float seconds, FishBase* stunner, bool showEffect) override;
    // The strip frame inset by 10 pixels on each side, scaled, with the
    // points following it until the next move.
    void updateBounds() override;
    // Steering, drag and the speed cap; in Fury only the movement.
    void updateMotion(float dt) override;

    bool keyDown(int key) override;
    bool keyUp(int key) override;

    // The stage's mouse catcher, after its steering call.
    virtual void onLeftButtonUp();
    virtual void onLeftButtonDown();
    virtual void onRightButtonUp() { }
    virtual void onRightButtonDown();
    // The cursor in view coordinates; (-1, -1) when not valid.
    virtual void setTargetPoint(float x, float y, bool valid);

    // The handlers of the states.
    virtual void updateDead(UpdateContext& context);
    virtual void updateSwim(UpdateContext& context);
    virtual void updateInvincible(UpdateContext& context);
    virtual void updateSpawn(UpdateContext& context);
    // The plain player swims.
    virtual void updateSpecial(UpdateContext& context);
    virtual void updateGrow(UpdateContext& context);
    virtual void updateFury(UpdateContext& context);
    virtual void updateBlink(UpdateContext& context);
    // Stops the velocity components that lead out of the stage.
    virtual void clampToScreen();
    virtual PlayerFishState getState() const { return m_state; }

    // Eating, the combo and the score queue.
    virtual void addCombo(int count);
    // Growth, score and pick-up of one swallowed fish.
    virtual void onAteFish(FishBase* victim);
    // Called when a score splat ends: the points count now.
    virtual void addScore(float points);
    // Points given at once, without a splat.
    virtual void bite(int points);
    // The player ate the last live member of a school.
    void schoolBonus() override;

    virtual void die();
    // Back into the stage from above, at the current size level.
    virtual void respawn();
    virtual void dash();
    virtual bool isInvincible() const;
    virtual bool isDead() const { return m_state == PlayerFishState::Dead; }

    // Growth through the size levels.
    virtual float getLevelProgress() const;
    virtual float getGrowthPoints() const { return m_growthPoints; }
    virtual float getPointsToNextLevel() const;
    virtual void addSizeLevel(float size, float scale, int targetScore);

    // The plain player dashes; the forms have their own special move.
    virtual void startSpecial();
    virtual void endSpecial() { }

    // Poisons the player for seconds; source and flag are not used.
    virtual void poison(float seconds, FishBase* source, bool flag);
    virtual void setInvincible(float seconds);
    virtual float getDoublePointsTime() const { return m_doublePointsTime; }
    virtual float getSpeedBonusTime() const { return m_speedBonusTime; }
    virtual void setComboTime(float seconds) { m_comboTime = seconds; }
    virtual int getComboCount() const { return m_comboCount; }
    // The combo level from the count, stored and returned.
    virtual int updateComboLevel();
    virtual int getSizeLevelCount() const { return static_cast<int>(m_sizeLevels.size()); }
    virtual float getLevelThreshold(int index) const;
    virtual bool hasSpecial() const { return false; }
    // 0 to 1, shown by the HUD for a form.
    virtual float getSpecialMeter() const { return 0.0f; }
    // Takes the size level the growth points reach.
    virtual void checkGrow();
    virtual void updateMouseSteering();

    // Bonuses and harms.
    virtual void applyPoisonTint();
    virtual void pickUpFury();
    virtual void startFury();
    virtual FishBase* findNearestPrey();
    virtual void furyEnding();
    virtual void endFury();
    virtual void stunAllFish();
    virtual void addShield();
    virtual void loseShield();

    // A form's clean-up when it leaves Special without its own end: bitten,
    // or killed without a swallow. The plain player has none.
    virtual void abandonSpecial() { }

    void setFluidDrag(float drag) { m_fluidDrag = drag; }
    float fluidDrag() const { return m_fluidDrag; }
    // Cleared on a menu stage: the cursor then stays where the user puts it.
    void setCursorLock(bool lock) { m_cursorLock = lock; }
    const Vec2& steerOffset() const { return m_steerOffset; }
    const Vec2& targetPoint() const { return m_targetPoint; }
    int levelIndex() const { return m_levelIndex; }
    int comboLevel() const { return m_comboLevel; }
    float comboTimer() const { return m_comboTimer; }
    float dashTime() const { return m_dashTime; }
    float dashCooldown() const { return m_dashCooldown; }
    float stunTime() const { return m_stunTime; }
    float poisonTime() const { return m_poisonTime; }
    float poisonLevel() const { return m_poisonLevel; }
    int shieldCharges() const { return m_shieldCharges; }
    const std::vector<int>& scoreQueue() const { return m_scoreQueue; }

protected:
    // The bounds leave out the stun stars and the poison meter.
    bool countsInBounds(const SceneObject* child) const override;

    // Hooks of the attachments (food bubble, stun burst, shield): made with
    // the effects, and driven from the update, the spawn, the growth and
    // the death.
    void createAttachments();
    void releaseAttachments();
    void placeFoodBubble();
    void activateFoodBubble();
    void deactivateFoodBubble();
    void stopStunBurst();
    void updateShield(UpdateContext& context);
    // The effect of a pick-up bubble named name; false for any other name.
    bool takePickUp(const std::string& name);

    // The pearl of an oyster the player swallowed: a life, or growth.
    void takePearl(FishBase* oyster, float foodValue);
    // Each timer that is >= 0 runs down by dt.
    static void runDown(float& timer, float dt);
    // The combo's decay, and the queued points shown one splat at a time.
    void updateCombo(float dt);
    void updateScoreDrip(float dt);
    void updateStun(float dt);
    void updatePoison(float dt);
    // The speed bonus's time, and its end: the speeds back.
    void updateSpeedBonus(float dt);
    void endSpeedBonus();
    // The scene scale (s, s) facing left, (-s, s) facing right.
    void showScale(float s);
    const SizeLevel& currentLevel() const;
    // Shown while stunned or poisoned, at the head, kept at its own size.
    void showStunStars();
    void hideStunStars();

    Vec2 m_steerOffset;
    Vec2 m_cursorRef;
    bool m_cursorLock = true;
    float m_fluidDrag = 0.5f;
    bool m_spawnSoundPlayed = false;
    float m_deathTimer = 0.0f;
    float m_dashTime = 0.0f;
    float m_dashCooldown = 0.0f;
    float m_invincibleTime = 0.0f;
    float m_blinkTimer = 0.0f;
    int m_growLevel = 0;
    int m_growFromLevel = 0;
    float m_growTimer = 0.0f;
    float m_stunTime = 0.0f;
    float m_stunImmunity = 0.0f;
    ParticleSystem* m_stunEffect = nullptr; // a child
    FrameAnim* m_stunStars = nullptr; // a child
    ParticleSystem* m_spawnEffect = nullptr; // a child
    bool m_poisonFull = false;
    float m_poisonTotal = 0.0f;
    float m_poisonTime = 0.0f;
    float m_poisonLevel = 0.0f;
    Group* m_poisonMeterGroup = nullptr; // a child
    MeterBar* m_poisonMeter = nullptr;
    MeterBar* m_poisonMeterBack = nullptr;
    PlayerBubble* m_foodBubble = nullptr; // in the stage's top group
    float m_doublePointsTime = -1.0f;
    float m_pointsMultiplier = 1.0f;
    float m_speedBonusTime = -1.0f;
    float m_speedFactor = 1.0f;
    float m_growthPoints = 0.0f;
    PlayerFishState m_state = PlayerFishState::Swim;
    Vec2 m_targetPoint { -1.0f, -1.0f };
    std::vector<SizeLevel> m_sizeLevels;
    int m_levelIndex = 0;
    ParticleSystem* m_dashEffect = nullptr; // a child
    ParticleSystem* m_eatFishEffect = nullptr; // in the play group
    ParticleSystem* m_eatBonusEffect = nullptr; // in the play group
    StunBurst* m_stunBurst = nullptr; // in the play group
    int m_comboCount = 0;
    float m_comboTimer = 0.0f;
    float m_comboTime = 1.1f;
    int m_comboLevel = 1;
    std::vector<int> m_scoreQueue;
    float m_scoreDripTimer = 0.0f;
    int m_shieldCharges = 0;
    float m_shieldGuardTime = 0.0f;
    FishBase* m_shieldGuardBiter = nullptr; // no reference
    FishBase* m_furyTarget = nullptr; // no reference
    FuryMode m_furyMode = FuryMode::pickTarget;
    Vec2 m_furyReturnPoint;
    bool m_inEatFinish = false;
    PlayerShield* m_shield = nullptr; // one reference held
};
