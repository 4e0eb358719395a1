// A small software painter for the image generator: straight-alpha float
// pictures, shapes given by signed distance (negative inside, in pixels),
// and painting by 4 x 4 supersampling so that every edge is smooth.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace raster {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0; // 0 to 1, not premultiplied
};

inline Rgba rgb(int r, int g, int b, float a = 1.0f) { return { r / 255.0f, g / 255.0f, b / 255.0f, a }; }

inline Rgba mix(const Rgba& x, const Rgba& y, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return { x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t };
}

// Source over destination, both straight alpha.
inline Rgba over(const Rgba& top, const Rgba& under)
{
    const float a = top.a + under.a * (1.0f - top.a);
    if (a <= 0.0f)
        return {};
    auto channel = [&](float t, float u) { return (t * top.a + u * under.a * (1.0f - top.a)) / a; };
    return { channel(top.r, under.r), channel(top.g, under.g), channel(top.b, under.b), a };
}

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;

    Image(int w, int h, Rgba fill = {})
        : width(w)
        , height(h)
        , pixels(static_cast<std::size_t>(w * h), fill)
    {
    }
    Rgba& at(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
    const Rgba& at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// The colour of a scene at a point of the picture (pixel units, (0, 0) the
// top-left corner of the top-left pixel).
using Scene = std::function<Rgba(float x, float y)>;

// Paints the scene over the picture, averaging 16 samples per pixel.
inline void paint(Image& image, const Scene& scene)
{
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    const Rgba c = scene(x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            Rgba sample;
            if (a > 0.0f)
                sample = { r / a, g / a, b / a, a / 16.0f };
            image.at(x, y) = over(sample, image.at(x, y));
        }
    }
}

// Signed distances, negative inside.
inline float circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// Close to the true distance near the edge, which is all the painter needs.
inline float ellipse(float x, float y, float cx, float cy, float rx, float ry)
{
    const float dx = (x - cx) / rx;
    const float dy = (y - cy) / ry;
    const float k = std::sqrt(dx * dx + dy * dy);
    if (k == 0.0f)
        return -std::min(rx, ry);
    // (k - 1) over the length of its gradient.
    return (k - 1.0f) * k / std::hypot(dx / rx, dy / ry);
}

inline float box(float x, float y, float left, float top, float right, float bottom, float radius = 0.0f)
{
    const float cx = (left + right) * 0.5f;
    const float cy = (top + bottom) * 0.5f;
    const float qx = std::fabs(x - cx) - ((right - left) * 0.5f - radius);
    const float qy = std::fabs(y - cy) - ((bottom - top) * 0.5f - radius);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

inline float segment(float x, float y, float ax, float ay, float bx, float by)
{
    const float px = x - ax, py = y - ay, ex = bx - ax, ey = by - ay;
    const float t = std::clamp((px * ex + py * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
    return std::hypot(px - ex * t, py - ey * t);
}

inline float triangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy)
{
    const float d = std::min(
        { segment(x, y, ax, ay, bx, by), segment(x, y, bx, by, cx, cy), segment(x, y, cx, cy, ax, ay) });
    auto side
        = [&](float x0, float y0, float x1, float y1) { return (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0); };
    const float s0 = side(ax, ay, bx, by), s1 = side(bx, by, cx, cy), s2 = side(cx, cy, ax, ay);
    const bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
    return inside ? -d : d;
}

// A fixed generator (xorshift) so that every run draws the same pictures.
struct Noise {
    unsigned state;
    float next() // 0 to 1
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state % 100000u) / 100000.0f;
    }
};

} // namespace raster
