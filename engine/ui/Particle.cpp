/*
 * Moves and draws one particle with the values its stream has put into it. Each update ages it,
 * changes its velocity, moves it by the new velocity and then sets scale and opacity from its age.
 * Drawing uses that state and, unless the particle is group-relative, undoes the parents'
 * translation.
 */
#include "engine/ui/Particle.h"

#include "engine/core/Canvas.h"
#include "engine/core/ImageSprite.h"
#include "engine/ui/ParticleStream.h"

#include <algorithm>

Particle::Particle(Surface* image)
{
    addChild(new ImageSprite(image));
    setOwnFlags(NeedsUpdate);
}

Particle::~Particle() = default;

void Particle::applyRenderState(Canvas& canvas)
{
    if (m_groupRelative) {
        SceneObject::applyRenderState(canvas);
        return;
    }
    // Quirk: world particles keep parent scale
    canvas.setPixelSnap(m_stream ? m_stream->settings().filter : 0);
    // Taking off the current translation cancels it: with 100 on the canvas and x at 30, the shift
    // is -70.
    const Float2& here = canvas.top().translate;
    float x = getX() - here.x;
    float y = getY() - here.y;
    if (m_target) {
        x += m_target->getWorldPosition().x;
        y += m_target->getWorldPosition().y;
    }
    canvas.translate(x, y);
    const Float2 scale = getScale();
    canvas.scale(scale.x, scale.y);
    canvas.multiplyOpacity(getOpacity());
    if (Font* font = getFont())
        canvas.setFont(font);
}

void Particle::update(UpdateContext& context)
{
    const float dt = context.dt;
    m_lifeLeft -= dt;

    Vec2 v = m_velocity;
    Vec2 along = v;
    along.normalize();
    // The gain follows the direction of motion: velocity (3, 4) with rate 10 and dt 0.1 becomes
    // (3.6, 4.8), speed 5 to 6.
    along.scale(m_accelerationRate * dt);
    v.add(along);
    v.add(Vec2(m_force.x * dt, m_force.y * dt));

    const Float2 position = getPosition();
    if (m_blackHole && m_stream) {
        Vec2 pull = m_stream->settings().blackHolePosition;
        // The hole's position is relative to the stream, so a world-placed particle needs the
        // stream's world position added.
        if (!m_groupRelative)
            pull.add(Vec2(m_stream->getWorldPosition().x, m_stream->getWorldPosition().y));
        pull.subtract(Vec2(position.x, position.y));
        pull.normalize();
        pull.scale(m_stream->settings().blackHoleAcceleration * dt);
        v.add(pull);
    }

    m_velocity = v;
    setPosition(position.x + v.x * dt, position.y + v.y * dt);

    // Mended: zero life shows the end
    // A life of 0 shows the end values at once.
    const float t = m_lifeTotal != 0.0f ? (m_lifeTotal - m_lifeLeft) / m_lifeTotal : 1.0f;
    // Life is not stopped at 0 here, so t can pass 1: at 1.25, a scale going from 1 to 0 gives
    // -0.25, which is held at 0.
    float scale = m_startScale + t * (m_endScale - m_startScale);
    if (!(scale > 0.0f))
        scale = 0.0f;
    setScale(scale, scale);
    setOpacity(std::clamp(m_startOpacity + t * (m_endOpacity - m_startOpacity), 0.0f, 1.0f));

    Group::update(context);
}
