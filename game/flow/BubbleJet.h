// A jet of bubbles that pushes the fish it reaches: where it starts and ends,
// how long it blows and rests, its force, effect and sound, as a stage file
// gives them. It keeps what it is given; blowing and pushing come later.
#pragma once

#include "engine/core/CollisionRect.h"
#include "engine/core/Group.h"
#include "engine/core/Vec2.h"

#include <string>

class FishBase;

class BubbleJet : public Group {
public:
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
    void activate() { }
    // A fish in play that can be pushed, once per play frame.
    virtual void onFishOverlap(FishBase*) { }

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
};
