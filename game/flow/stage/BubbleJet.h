// A jet of bubbles that pushes the fish it reaches: where it starts and ends,
// how long it blows and rests, its force, effect and sound, as a stage file
// gives them. Once activated it rests, then blows: its zone grows from the
// start zone to the end zone, stays a while, and the push ends after the
// effect has stopped. Every fish in the zone drifts by the force meanwhile.
#pragma once

#include "engine/core/CollisionRect.h"
#include "engine/core/Group.h"
#include "engine/core/Vec2.h"

#include <string>
#include <vector>

class FishBase;
class ParticleSystem;
class SoundHandle;

enum class BubbleJetPhase { off, growing, on, stopping };

class BubbleJet : public Group {
public:
    ~BubbleJet() override;

    void setStartZone(const CollisionRect& zone) { m_startZone = zone; }
    void setEndZone(const CollisionRect& zone) { m_endZone = zone; }
    void setZoneGrowTime(float seconds) { m_zoneGrowTime = seconds; }
    void setOnDuration(const Vec2& range) { m_onDuration = range; }
    void setOffDelay(const Vec2& range) { m_offDelay = range; }
    void setForce(const Vec2& force) { m_force = force; }
    void setEffectFile(const std::string& path) { m_effect = path; }
    void setEffectPos(const Vec2& pos) { m_effectPos = pos; }
    void setSound(const std::string& path) { m_sound = path; }
    void setTurnOffWait(float seconds) { m_turnOffWait = seconds; }

    // Once the stage has loaded.
    void activate();
    // A fish in play that can be pushed, once per play frame: caught when it
    // meets the zone, released when it no longer does.
    virtual void onFishOverlap(FishBase* fish);
    void update(UpdateContext& context) override;

    BubbleJetPhase phase() const { return m_phase; }
    const CollisionRect& zone() const { return m_zone; }
    ParticleSystem* effect() const { return m_effectSystem; }

    const CollisionRect& startZone() const { return m_startZone; }
    const CollisionRect& endZone() const { return m_endZone; }
    float zoneGrowTime() const { return m_zoneGrowTime; }
    const Vec2& onDuration() const { return m_onDuration; }
    const Vec2& offDelay() const { return m_offDelay; }
    const Vec2& force() const { return m_force; }
    const std::string& effectFile() const { return m_effect; }
    const Vec2& effectPos() const { return m_effectPos; }
    const std::string& sound() const { return m_sound; }
    float turnOffWait() const { return m_turnOffWait; }

private:
    // Takes every push back and rests for a new off delay.
    void endPush();

    BubbleJetPhase m_phase = BubbleJetPhase::off;
    CollisionRect m_startZone;
    CollisionRect m_endZone;
    float m_zoneGrowTime = 1.0f;
    Vec2 m_onDuration { 1.0f, 2.0f };
    Vec2 m_offDelay { 2.0f, 4.0f };
    Vec2 m_force { 0.0f, 200.0f };
    std::string m_effect;
    Vec2 m_effectPos { 0.0f, 0.0f };
    std::string m_sound;
    float m_turnOffWait = 0.0f;
    CollisionRect m_zone;
    float m_onTimer = 0.0f;
    float m_phaseTimer = 0.0f;
    float m_growTimer = 0.0f;
    ParticleSystem* m_effectSystem = nullptr; // a child
    SoundHandle* m_soundHandle = nullptr;
    // Not held: the fish belong to the stage's pools.
    std::vector<FishBase*> m_caughtFish;
};
