// The base of every computer-controlled fish: a behaviour state machine with
// one handler and one starter per state, a reaction check every 0.1 s by the
// template's reaction table against the fish and the player it sees, its side
// of the eat protocol, and what others impose on it: stun, freeze, lure and
// leave. Each fish class overrides starters and handlers.
#pragma once

#include "game/fish/FishBase.h"

class FishType;
class ImageSprite;
class ParticleSystem;

// The values a template's reactions name; 8 and 14 are no state. The states
// keep the capitalised names docs/quirks.md knows them by.
// NOLINTBEGIN(readability-identifier-naming)
enum class AIFishState : int {
    Enter = 0,
    Avoid = 1,
    Cross = 2,
    Chase = 3,
    Wander = 4,
    Run = 6,
    Special = 7,
    Stunned = 9,
    School = 10,
    Frozen = 11,
    Lured = 12,
    LureRecover = 13,
    Exit = 15,
    BeingEaten = 16,
};
// NOLINTEND(readability-identifier-naming)

class AIFish : public FishBase {
public:
    AIFish();

    // The behaviour of the state, then the reaction check; while eating only
    // the lunge and the fish update.
    void update(UpdateContext& context) override;
    // The stun effect, and the eye image when the eye record names one.
    void createEffects() override;
    void setWanderFreqs(const Vec2& move, const Vec2& state) override;
    void setChaseFreqs(const Vec2& move, const Vec2& state) override;
    void setRunFreqs(const Vec2& move, const Vec2& state) override;
    void setSightCheckFreq(float seconds) override { m_sightCheckFreq = seconds; }

    bool canEat(FishBase* other) override;
    bool isSmallerThan(float size) override;
    bool isEdibleBy(FishBase* eater) override;
    void eatFish(FishBase* victim) override;
    void startEaten(FishBase* eater, float seconds) override;
    void eatFishFinish() override;
    bool eaten(FishBase* eater) override;

    void AddToPlay() override;
    void TakeOutOfPlay() override;
    void stun(float seconds, FishBase* stunner, bool showEffect) override;
    void leave() override { startExit(); }
    void lure(FishBase* lurer, const Vec2& point) override;
    void releaseLure() override;
    bool isLured() const override { return m_state == AIFishState::Lured; }

    // Handlers, one per state; each ends with the fish update unless it
    // stops early.
    virtual void doEnter(UpdateContext& context);
    virtual void doCross(UpdateContext& context);
    virtual void doChase(UpdateContext& context);
    virtual void doWander(UpdateContext& context);
    virtual void doRun(UpdateContext& context);
    virtual void doSpecial(UpdateContext& context);
    virtual void doAvoid(UpdateContext& context);
    virtual void doStunned(UpdateContext& context);
    virtual void doSchool(UpdateContext& context);
    virtual void doExit(UpdateContext& context);
    virtual void doLured(UpdateContext& context);
    virtual void doFrozen(UpdateContext& context);
    virtual void doLureRecover(UpdateContext& context);
    virtual void checkReactions(UpdateContext& context);
    // Wander four times in five, else cross.
    virtual void chooseBehaviour();
    virtual void startWander();
    virtual void startCross();
    virtual void startRun();
    virtual void startChase();
    virtual void startSpecial();
    virtual void startAvoid();
    virtual void startSchool();
    virtual void startExit();
    // A random desired velocity within the speeds, turned back from the
    // edges of a 640 x 480 area.
    virtual void pickVelocity();
    virtual bool canSeePlayer();
    // Within sight distance of the head point and inside the sight cone,
    // which opens ahead and behind alike.
    virtual bool canSee(FishBase* other);
    virtual void setFishType(FishType* fishType) { m_fishType = fishType; }
    // The template's reaction to the other's class; true when a starter ran.
    virtual bool react(FishBase* other);
    virtual void endLure();
    virtual void freeze();
    virtual void unfreeze();
    virtual void updateHypnoFx(float dt);

    AIFishState state() const { return m_state; }
    float stateTimer() const { return m_stateTimer; }
    float moveTimer() const { return m_moveTimer; }
    float reactionTimer() const { return m_reactionTimer; }
    float stateTime() const { return m_stateTime; }
    FishBase* target() const { return m_target; }
    void setTarget(FishBase* target) { m_target = target; }
    FishBase* lurer() const { return m_lurer; }
    ParticleSystem* stunEffect() const { return m_stunEffect; }
    ImageSprite* hypnoImage() const { return m_hypnoImage; }
    float eatSpeedFactor() const { return m_eatSpeedFactor; }

protected:
    // The facing as a unit vector: the velocity's direction, or at rest the
    // side the head lies on.
    Vec2 facingVector() const;
    // The stun effect starts between head and tail.
    void showStunEffect();
    // Saves the drag and sets rate, unless a stun, freeze or lure already
    // saved it; restoreDrag gives the saved drag back.
    void imposeDrag(float rate);
    void restoreDrag();
    // Swallows the victims of an eat in progress.
    void swallowVictims();

    float m_stateTimer = 0.0f;
    float m_moveTimer = 0.0f;
    float m_reactionTimer = 0.1f;
    float m_stunTime = 0.0f;
    float m_stateTime = 0.0f;
    int m_previousState = 17; // no state has it
    AIFishState m_state = AIFishState::Enter;
    FishType* m_fishType = nullptr; // no reference: the template outlives its pool
    Vec2 m_wanderMoveChangeFreq;
    Vec2 m_wanderStateChangeFreq;
    Vec2 m_chaseMoveChangeFreq;
    Vec2 m_chaseStateChangeFreq;
    Vec2 m_runMoveChangeFreq;
    Vec2 m_runStateChangeFreq;
    float m_sightCheckFreq = 0.0f;
    FishBase* m_target = nullptr;
    ParticleSystem* m_stunEffect = nullptr; // a child
    float m_eatSpeedFactor = 2.0f;
    FishBase* m_lurer = nullptr;
    float m_savedDragRate = 0.0f;
    bool m_dragSaved = false;
    AIFishState m_savedLureState = AIFishState::Enter;
    float m_lureRecoverTime = 0.0f;
    ImageSprite* m_hypnoImage = nullptr; // a child
    AIFishState m_savedFrozenState = AIFishState::Enter;
    Vec2 m_savedVelocity;
};
