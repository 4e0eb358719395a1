// The shock wave of the stun pick-up: a ring that grows from nothing to 2.3
// times its size around the player in 0.21 s and vanishes, with a burst of
// particles over the play group.
#pragma once

#include "engine/core/Group.h"
#include "engine/core/Object.h"
#include "engine/core/Vec2.h"

class ImageSprite;
class ParticleSystem;

class StunBurst : public Group {
public:
    StunBurst();
    ~StunBurst() override;

    // The hidden ring (its image must exist), the burst and its particles
    // in the current stage's play group.
    void init();
    // The wave starts at a play-group point.
    void fire(const Vec2& point);
    // The ring hidden, the wave over.
    void stop();
    void update(UpdateContext& context) override;

    ImageSprite* image() const { return m_image.get(); }
    ParticleSystem* effect() const { return m_effect.get(); }

private:
    engine::RefPtr<ParticleSystem> m_effect; // in the play group
    engine::RefPtr<ImageSprite> m_image; // also a child
    float m_timer = 0.0f;
    float m_duration = 0.21f;
};
