// A controller that makes its owner sway along each axis: splats, bubble
// letters, jittering particles. Each update adds amplitude x cos(rate x time)
// to the owner's position, a displacement per update on top of whatever else
// moves the owner, so its size depends on the fixed frame rate.
#pragma once

#include "engine/core/Controller.h"
#include "engine/core/Object.h"

class WobbleModifier : public engine::Object, public Controller {
public:
    // Rates in radians per second, amplitudes in pixels per update, the
    // start time in seconds.
    WobbleModifier(float rateX, float rateY, float amplitudeX, float amplitudeY, float startTime);

    void setX(float rate, float amplitude);
    void setY(float rate, float amplitude);

    void update(UpdateContext& context, SceneObject* owner) override;

private:
    float m_rateX;
    float m_rateY;
    float m_amplitudeX;
    float m_amplitudeY;
    float m_time;
};
