// Recolours an image by shifting the hue, saturation and value of every
// pixel: one strip on disk serves fish of several colours. Recoloured images
// are cached under the name cacheName gives.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Surface.h"

#include <cstdint>
#include <string>

class HsvOffsetFilter : public engine::Object, public PixelFilter {
public:
    // Hue in degrees; saturation and value as fractions of the full range.
    void set(float hue, float saturation, float value)
    {
        m_hue = hue;
        m_saturation = saturation;
        m_value = value;
    }
    float hue() const { return m_hue; }
    float saturation() const { return m_saturation; }
    float value() const { return m_value; }

    // The shifted pixel; alpha passes unchanged. Grey pixels have no hue and
    // enter the shift with hue -1, so a positive saturation offset tints them
    // with the hue offset - 1.
    void filter(float x, float y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a,
        std::uint8_t& outR, std::uint8_t& outG, std::uint8_t& outB, std::uint8_t& outA) override;

    // The image cache's name for an image recoloured by this filter: prefix,
    // then "_H_%d_S_%d_V_%d" with |hue + 180|, |(saturation + 1) x 100| and
    // |(value + 1) x 100|, computed in float and truncated (a saturation of
    // -0.3 gives 70).
    std::string cacheName(const std::string& prefix) const;

private:
    float m_hue = 0.0f;
    float m_saturation = 0.0f;
    float m_value = 0.0f;
};
