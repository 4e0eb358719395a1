// One particle of a stream: a group holding the sprite of its image, which
// moves, fades and scales over its life. Made with its stream's pool and
// reused; it is idle while only the pool holds it and live while it is also
// a child of its stream.
#pragma once

#include "engine/core/Group.h"
#include "engine/core/Vec2.h"

class ParticleStream;
class Surface;

class Particle : public Group {
public:
    // The image must not be none.
    explicit Particle(Surface* image);
    ~Particle() override;

    // A group-relative particle is placed as any object is. Any other is
    // placed in world space whatever its parents' translation (their scale
    // and opacity still multiply in), at its position plus its target's
    // world position, in its stream's pixel-snap mode; rotation and add
    // colour are not applied.
    using Group::setPosition;
    // Moves without flagging the bounds dirty.
    void setPosition(float x, float y) override { setPositionKeepingBounds(x, y); }
    void applyRenderState(Canvas& canvas) override;
    // Ages, accelerates, falls towards the stream's black hole, moves, then
    // scales and fades from its start to its end values over its life.
    void update(UpdateContext& context) override;

    bool isIdle() const { return getRefCount() == 1; }
    float lifeLeft() const { return m_lifeLeft; }
    float lifeTotal() const { return m_lifeTotal; }
    const Vec2& velocity() const { return m_velocity; }

private:
    friend class ParticleStream;

    ParticleStream* m_stream = nullptr; // the stream that emitted it last
    Vec2 m_velocity;
    float m_accelerationRate = 0.0f;
    float m_startScale = 1.0f;
    float m_endScale = 1.0f;
    float m_startOpacity = 1.0f;
    float m_endOpacity = 1.0f;
    Vec2 m_force;
    bool m_blackHole = false;
    float m_lifeTotal = 0.0f;
    float m_lifeLeft = 0.0f;
    SceneObject* m_target = nullptr; // no reference held
    bool m_groupRelative = false;
};
