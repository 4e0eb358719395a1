// The common object of every fish on a stage, the player's and the computer's:
// the motion step toward a desired velocity, the animation set (swim, turn,
// eat and idle strips) and the state that picks among them, the facing, the
// head and tail points with the mouth, tail and collision rectangles that
// follow them, membership in play, and the eat protocol's shared steps.
//
// The strips are drawn facing left: the fish faces left while its scene
// scale's x is positive and right while it is negative.
#pragma once

#include "engine/core/CollisionRect.h"
#include "engine/core/Group.h"
#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"
#include "game/fish/FishRecords.h"

#include <string>
#include <vector>

class AnimImage;
class HsvOffsetFilter;
class School;
class Selector;

enum class FishAnimState : int { idle = 0, swim = 1, turnLeft = 2, turnRight = 3, eat = 4 };

class FishBase : public Group {
public:
    FishBase();
    ~FishBase() override;

    // Builds the animation set: the swim strip (always child 0), then the
    // turn, eat and idle strips that have frames. An empty stem is absent.
    virtual void loadAnims(const std::string& swimStem, const std::string& turnStem,
        const std::string& eatStem, const std::string& idleStem);
    // The swim, turn and eat strips under path, no idle strip.
    virtual void setAnimPath(const std::string& path);
    virtual void createEffects() = 0;

    virtual void setSpeeds(
        float maxSpeedX, float maxSpeedY, float minSpeedX, float minSpeedY, float accelRate, float dragRate);
    // The display scale, applied by AddToPlay and loadAnims.
    virtual void setFishScale(float scale) { m_scale = scale; }
    virtual void setSize(float size) { m_size = size; }
    virtual void setFoodValue(float value) { m_foodValue = value; }
    virtual void setSight(float dist, float angleDegrees);
    virtual void setSound(const std::string& name, float pitch);
    // The mouth rectangle relative to the head point, before scaling.
    virtual void setHotSpot(float left, float top, float right, float bottom);
    // The tail rectangle relative to the tail point, never scaled.
    virtual void setTailSpot(const CollisionRect& rect) { m_tailSpot = rect; }
    virtual const CollisionRect& getTailRect() const { return m_tailRect; }
    // Stored by computer fish only.
    virtual void setWanderFreqs(const Vec2&, const Vec2&) { }
    virtual void setChaseFreqs(const Vec2&, const Vec2&) { }
    virtual void setRunFreqs(const Vec2&, const Vec2&) { }
    virtual void setSightCheckFreq(float) { }
    virtual const Rect& getMouthRect() const { return m_mouthRect; }
    // Relative to the top-left of the bounds, before scaling. Loading the
    // strips resets it to the frame rectangle, so set it after them.
    virtual void setCollisionRect(const CollisionRect& rect);
    virtual const CollisionRect& getCollisionRect() const { return m_collisionRect; }
    virtual const CollisionRect& getLocalCollisionRect() const { return m_localCollisionRect; }
    // What touches other fish; the collision rectangle unless a form grows it.
    virtual const CollisionRect& getTouchRect() const { return m_collisionRect; }

    // The eat protocol. canEat: whether this fish may bite now (not while
    // turning, and only while visible).
    virtual bool canEat(FishBase* other);
    virtual bool isSmallerThan(float size) = 0;
    virtual bool isEdibleBy(FishBase* eater) = 0;
    // The victim's side: it starts being swallowed over seconds.
    virtual void startEaten(FishBase* eater, float seconds);
    // The eater has swallowed this fish; true when it was taken.
    virtual bool eaten(FishBase*) { return false; }
    virtual void attack(FishBase*) { }
    virtual bool canBeStunned() const { return m_canBeStunned; }
    virtual bool canBeSucked() const { return m_canBeSucked; }
    virtual bool canBePushed() const { return m_canBePushed; }
    // Starts the eat strip, or with a turn strip playing, the unsafe-frame rule.
    virtual void PlayEatAnim();
    virtual void eatFish(FishBase* victim) = 0;
    // Swallows the victims.
    virtual void eatFishFinish() { }
    virtual bool isScoreOnly() const { return m_isScoreOnly; }

    virtual Vec2 getHeadPoint() const { return m_headPoint; }
    virtual Vec2 getTailPoint() const { return m_tailPoint; }
    virtual Vec2 getCenter() const;
    virtual float getSize() const { return m_size; }

    virtual void AddToPlay();
    // Called by the template right after it places and adds a spawned fish.
    virtual void onSpawned() { }
    virtual bool isInPlay() const { return m_inPlay; }
    virtual void TakeOutOfPlay();
    virtual void setStaticSpawn(bool on) { m_isStaticSpawn = on; }
    virtual bool isStaticSpawn() const { return m_isStaticSpawn; }
    virtual void setRespawn(bool on) { m_respawn = on; }
    virtual bool getRespawn() const { return m_respawn; }
    // In the current stage's view, or within its stage; false without a stage.
    virtual bool isOnScreen() const;
    virtual bool isInPlayArea() const;
    virtual float getFoodValue() const { return m_foodValue; }
    // What the player takes when it eats this fish as an oyster; only the
    // oyster holds anything but a plain pearl.
    virtual PearlKind getPearlKind() const { return PearlKind::pearl; }
    // What the eater of a school's last live member gets: nothing, but the
    // player its school bonus.
    virtual void schoolBonus() { }
    virtual Vec2 getVelocity() const { return m_velocity; }
    virtual void setVelocity(const Vec2& v) { m_velocity = v; }
    virtual float fishScale() const { return m_scale; }
    // The fish's class name (not its scene object name).
    virtual std::string className() const { return m_className; }
    virtual void setClassName(const std::string& name) { m_className = name; }
    virtual void stun(float seconds, FishBase* stunner, bool showEffect) = 0;
    virtual int getEatenCount() const { return m_eatenCount; }
    virtual void addImpulse(float dx, float dy);
    virtual void clearImpulse() { m_impulse = Vec2(); }
    virtual void setDrift(const Vec2& v) { m_drift = v; }
    virtual void addDrift(const Vec2& v) { m_drift.add(v); }
    virtual void clearDrift() { m_drift = Vec2(); }
    virtual bool isBeingSucked() const { return m_isBeingSucked; }
    virtual void setBeingSucked(bool on) { m_isBeingSucked = on; }
    virtual bool canCollide() const { return m_canCollide; }
    virtual void collide(FishBase*) { }
    virtual bool isTailBiteable() const { return m_isTailBiteable; }
    virtual void setSchool(School* school) { m_school = school; }
    // Used only while the strips load; the template owns it.
    virtual void setHsvFilter(HsvOffsetFilter* filter) { m_hsvFilter = filter; }
    virtual void leave() { }
    virtual void setEatFrame(int frame) { m_eatFrame = frame; }
    virtual void lure(FishBase*, const Vec2&) { }
    virtual void releaseLure() { }
    virtual bool isLured() const { return false; }
    virtual void setHypnoFx(const HypnoFx& fx) { m_hypnoFx = fx; }
    virtual bool countsAsBite() const { return m_countsAsBite; }
    virtual FishKind getFishKind() const { return m_fishKind; }
    virtual bool isBonus() const { return m_isBonus; }
    virtual void setEatUnsafeFrames(int first, int last);
    virtual bool isPoisonous() const { return m_isPoisonous; }

    // Bounds from the selected strip; resets the configured collision
    // rectangle to them.
    virtual void updateBounds();
    virtual void updateCollisionRect();
    virtual void updateSpots();
    virtual void updateMotion(float dt);
    virtual void updateAnimState(UpdateContext& context);
    virtual void onTurnDone();
    virtual void updateSwimAnimSpeed();
    virtual void startIdleAnim();
    virtual void updateEatAnim();
    // One frame of being swallowed: slides into the eater's mouth, shrinking.
    virtual void updateBeingEaten(UpdateContext& context);

    // The scene position, then the rectangles and points.
    void setPosition(const Float2& position) override;
    void setPosition(float x, float y) override;
    // Only while in play: motion, animation, points, rectangles, children.
    void update(UpdateContext& context) override;

    bool isFacingRight() const { return getScale().x < 0.0f; }
    bool isBeingEaten() const { return m_beingEaten; }
    FishAnimState animState() const { return m_animState; }
    School* school() const { return m_school; }
    FishBase* eater() const { return m_eater; }
    const std::vector<FishBase*>& victims() const { return m_victims; }
    Selector* animSelector() const { return m_animSelector; }
    bool hasTurnAnim() const { return m_hasTurnAnim; }
    bool hasEatAnim() const { return m_hasEatAnim; }
    bool hasIdleAnim() const { return m_hasIdleAnim; }
    const Vec2& desiredVelocity() const { return m_desiredVelocity; }
    void setDesiredVelocity(const Vec2& v) { m_desiredVelocity = v; }
    float maxSpeedX() const { return m_maxSpeedX; }
    float maxSpeedY() const { return m_maxSpeedY; }
    float minSpeedX() const { return m_minSpeedX; }
    float minSpeedY() const { return m_minSpeedY; }
    float accelRate() const { return m_accelRate; }
    float dragRate() const { return m_dragRate; }
    float sightDist() const { return m_sightDist; }
    float sightDistSq() const { return m_sightDistSq; }
    float sightCos() const { return m_sightCos; }
    const HypnoFx& hypnoFx() const { return m_hypnoFx; }
    const std::string& eatenSoundName() const { return m_eatenSoundName; }
    float eatenSoundPitch() const { return m_eatenSoundPitch; }
    int eatFrame() const { return m_eatFrame; }

protected:
    // Child index of the turn, eat and idle strips.
    static constexpr int swimIndex = 0;
    int turnIndex() const { return 1; }
    int eatIndex() const { return m_hasTurnAnim ? 2 : 1; }
    // The strip at a child index of the animation set; none without it.
    AnimImage* strip(int index) const;
    // Shows child index of the animation set at once.
    void selectStrip(int index);
    // Faces right or left at the fish's scale.
    void face(bool right);
    // Whether the strip at index has stopped, or has no frames to play.
    bool stripStopped(int index) const;
    // Whether this fish is the current stage's player.
    bool isCurrentPlayer() const;
    // Enters turnLeft or turnRight and plays the turn strip once.
    void startTurn(FishAnimState turn);

    Vec2 m_velocity;
    Selector* m_animSelector = nullptr; // a child
    bool m_hasTurnAnim = false;
    bool m_hasEatAnim = false;
    bool m_hasIdleAnim = false;
    int m_idleAnimIndex = -1;
    bool m_isScoreOnly = false;
    FishAnimState m_animState = FishAnimState::idle;
    bool m_eatFinished = false;
    int m_eatenCount = 0;
    float m_maxSpeedX = 100.0f;
    float m_maxSpeedY = 80.0f;
    float m_minSpeedX = 0.0f;
    float m_minSpeedY = 0.0f;
    float m_accelRate = 500.0f;
    float m_dragRate = 80.0f;
    float m_scale = 1.0f;
    float m_foodValue = 666.0f;
    Vec2 m_headPoint;
    Vec2 m_tailPoint;
    float m_size = 0.0f;
    bool m_inPlay = false;
    float m_sightDist = 0.0f;
    float m_sightDistSq = 0.0f;
    float m_sightCos = 1.0f;
    Vec2 m_desiredVelocity;
    Vec2 m_impulse;
    Vec2 m_drift;
    std::string m_className = "FishBase";
    std::string m_eatenSoundName;
    float m_eatenSoundPitch = 1.0f;
    std::vector<FishBase*> m_victims; // no references: the pools own the fish
    FishBase* m_eater = nullptr;
    bool m_beingEaten = false;
    float m_eatenTime = 0.0f;
    float m_eatenTimeLeft = 0.0f;
    Vec2 m_eatenStartPos;
    Vec2 m_eatenCenterOffset;
    Rect m_mouthRect { 0.0f, 0.0f, 0.0f, 0.0f };
    Rect m_hotSpot { 0.0f, 0.0f, 0.0f, 0.0f };
    CollisionRect m_tailRect;
    CollisionRect m_tailSpot;
    CollisionRect m_configuredCollisionRect;
    CollisionRect m_localCollisionRect;
    CollisionRect m_collisionRect;
    bool m_canCollide = false;
    bool m_isTailBiteable = false;
    bool m_isBeingSucked = false;
    School* m_school = nullptr; // no reference: the stage owns schools
    bool m_canBeSucked = true;
    bool m_canBeStunned = true;
    bool m_canBePushed = true;
    bool m_canBeLured = false;
    bool m_isStaticSpawn = false;
    bool m_respawn = false;
    HsvOffsetFilter* m_hsvFilter = nullptr; // no reference
    HypnoFx m_hypnoFx;
    int m_eatFrame = 5;
    bool m_usePngFrames = false;
    bool m_countsAsBite = true;
    bool m_isBonus = false;
    int m_eatUnsafeFirst = 0;
    int m_eatUnsafeLast = 100;
    bool m_isPoisonous = false;
    FishKind m_fishKind = FishKind::food;
};
