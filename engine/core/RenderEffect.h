// Effects a scene object can carry to make the renderer distort what it
// draws, and the one such effect, the wave that ripples the rows of the
// stage background.
#pragma once

#include "engine/core/Object.h"

class RenderEffect : public engine::Object {
public:
    enum Type : int { None = 0, Wave = 1 };

    explicit RenderEffect(int type)
        : m_type(type)
    {
    }

    int type() const { return m_type; }

private:
    int m_type;
};

// Ripples the pixel rows drawn under it; the renderer reads the amplitude,
// the frequency and the phase, which the stage code advances every frame.
class WaveEffect : public RenderEffect {
public:
    WaveEffect()
        : RenderEffect(Wave)
    {
    }

    void setPhase(float radians) { m_phase = radians; }
    float getPhase() const { return m_phase; }
    void setAmplitude(float pixels) { m_amplitude = pixels; }
    float getAmplitude() const { return m_amplitude; }
    void setFrequency(float radiansPerRow) { m_frequency = radiansPerRow; }
    float getFrequency() const { return m_frequency; }

private:
    float m_phase = 0.0f;
    float m_amplitude = 5.0f;
    float m_frequency = 3.14159265f * 0.02f; // radians per pixel row, in single precision
};
