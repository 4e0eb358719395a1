/*
 * Sways an owner by adding a cosine step to its current position at each update, one axis
 * independent of the other.
 */
#include "engine/ui/WobbleModifier.h"

#include "engine/core/SceneObject.h"

#include <cmath>

WobbleModifier::WobbleModifier(float rateX, float rateY, float amplitudeX, float amplitudeY, float startTime)
    : m_rateX(rateX)
    , m_rateY(rateY)
    , m_amplitudeX(amplitudeX)
    , m_amplitudeY(amplitudeY)
    , m_time(startTime)
{
}

void WobbleModifier::setX(float rate, float amplitude)
{
    // The phase is rate times the running time, which is not reset, so a new rate jumps to another
    // point of the cosine.
    m_rateX = rate;
    m_amplitudeX = amplitude;
}

void WobbleModifier::setY(float rate, float amplitude)
{
    m_rateY = rate;
    m_amplitudeY = amplitude;
}

void WobbleModifier::update(UpdateContext& context, SceneObject* owner)
{
    m_time += context.dt;
    Float2 p = owner->getPosition();
    // Quirk: wobble moves every update
    if (m_amplitudeX != 0.0f)
        p.x += m_amplitudeX * std::cos(m_rateX * m_time);
    // A rate of 0 keeps the cosine at 1: the owner then drifts by the full amplitude each update.
    if (m_amplitudeY != 0.0f)
        p.y += m_amplitudeY * std::cos(m_rateY * m_time);
    owner->setPosition(p);
}
