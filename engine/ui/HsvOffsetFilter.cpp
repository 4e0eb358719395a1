/*
 * Shifts a pixel's colour by converting it to hue, saturation and value, adding the three offsets
 * and converting back. The hue wraps round the circle while saturation and value are clamped, so
 * the way back gets values within its range. The same offsets also form the suffix of the cache
 * name.
 */
#include "engine/ui/HsvOffsetFilter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Hue in degrees from 0 up to 360, or -1 for grey; s and v from 0 to 1.
struct Hsv {
    float h, s, v;
};

Hsv rgbToHsv(std::uint8_t r8, std::uint8_t g8, std::uint8_t b8)
{
    const float k = 1.0f / 255.0f;
    const float r = static_cast<float>(r8) * k;
    const float g = static_cast<float>(g8) * k;
    const float b = static_cast<float>(b8) * k;
    const float v = std::max(r, std::max(g, b));
    const float delta = v - std::min(r, std::min(g, b));
    // Quirk: grey enters with hue -1
    if (v == 0.0f || delta == 0.0f)
        return { -1.0f, 0.0f, v };
    float h;
    if (v == r)
        h = (g - b) / delta;
    else if (v == g)
        h = (b - r) / delta + 2.0f;
    else
        h = (r - g) / delta + 4.0f;
    h *= 60.0f;
    // Reds leaning to blue come out negative: (255, 0, 128) gives about -30 and becomes 330.
    if (h < 0.0f)
        h += 360.0f;
    return { h, delta / v, v };
}

// Truncates, so 0.5 gives 127; c must lie within 0 to 1 to fit the byte.
std::uint8_t toByte(float c) { return static_cast<std::uint8_t>(static_cast<int>(c * 255.0f)); }

void hsvToRgb(float h, float s, float v, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b)
{
    if (s == 0.0f) {
        r = g = b = toByte(v);
        return;
    }
    // The wrap in filter can leave exactly 360, which is the same hue as 0.
    const float hh = h >= 360.0f ? 0.0f : h / 60.0f;
    const int i = static_cast<int>(std::floor(hh));
    const float f = hh - static_cast<float>(i);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    const float sectors[6][3]
        = { { v, t, p }, { q, v, p }, { p, v, t }, { p, q, v }, { t, p, v }, { v, p, q } };
    // Hue 90 at full saturation and value gives i = 1 and f = 0.5, so row { q, v, p } yields (127,
    // 255, 0).
    const float* c = sectors[std::min(i, 5)];
    r = toByte(c[0]);
    g = toByte(c[1]);
    b = toByte(c[2]);
}

// Quirk: cache names truncate float
int truncatedMagnitude(float x) { return static_cast<int>(std::fabs(x)); }

} // namespace

void HsvOffsetFilter::filter(float, float, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a,
    std::uint8_t& outR, std::uint8_t& outG, std::uint8_t& outB, std::uint8_t& outA)
{
    Hsv c = rgbToHsv(r, g, b);
    c.h += m_hue;
    c.s += m_saturation;
    c.v += m_value;
    while (c.h > 360.0f)
        c.h -= 360.0f;
    while (c.h < 0.0f)
        c.h += 360.0f;
    c.s = std::clamp(c.s, 0.0f, 1.0f);
    c.v = std::clamp(c.v, 0.0f, 1.0f);
    hsvToRgb(c.h, c.s, c.v, outR, outG, outB);
    outA = a;
}

std::string HsvOffsetFilter::cacheName(const std::string& prefix) const
{
    char suffix[64];
    // The added 180 and 1 keep usual negative offsets distinct from positive ones once the sign is
    // dropped: hue -30 gives 150, hue 30 gives 210.
    std::snprintf(suffix, sizeof suffix, "_H_%d_S_%d_V_%d", truncatedMagnitude(m_hue + 180.0f),
        truncatedMagnitude((m_saturation + 1.0f) * 100.0f), truncatedMagnitude((m_value + 1.0f) * 100.0f));
    return prefix + suffix;
}
