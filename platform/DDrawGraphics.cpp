#include "platform/DDrawGraphics.h"

#include "engine/core/Rect.h"
#include "engine/core/RenderEffect.h"
#include "platform/BlitKernels.h"
#include "platform/BlitTimer.h"
#include "platform/Matrix3.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float epsilon = 1.0f / 4194304.0f; // 2^-22

// Mended: non-finite blits draw nothing
// A component from 0 to 1 as a byte: times 255, truncated, held within 0 to
// 255; not a number gives 0.
uint8_t toByte(float v)
{
    const float scaled = v * 255.0f;
    if (!(scaled > 0.0f))
        return 0;
    if (scaled >= 255.0f)
        return 255;
    return static_cast<uint8_t>(scaled);
}

// Mended: non-finite blits draw nothing
// An add-colour component times 255, truncated, held within the tint's range.
int toAdd(float v)
{
    const float scaled = v * 255.0f;
    if (std::isnan(scaled))
        return 0;
    return static_cast<int>(
        std::clamp(scaled, static_cast<float>(-tintAddLimit), static_cast<float>(tintAddLimit)));
}

// Mended: huge coordinates held in range
// A coordinate truncated to whole pixels and held where int sums stay exact.
int toCoordinate(float v)
{
    constexpr float limit = 16777216.0f; // 2^24
    return static_cast<int>(std::clamp(std::trunc(v), -limit, limit));
}

// The four kernel families: one operation each, through any access pattern.
struct CopyFamily {
    void plain(const LockedPixels& d, const LockedPixels& s) const { blitCopy(d, s); }
    void subpixel(const LockedPixels& d, const LockedPixels& s, int fx, int fy) const
    {
        blitCopySubpixel(d, s, fx, fy);
    }
    void wave(const LockedPixels& d, const LockedPixels& s, const WaveParams& w) const
    {
        blitCopyWave(d, s, w);
    }
    void scaled(const LockedPixels& d, const LockedPixels& s, int mirror) const
    {
        blitCopyScaled(d, s, mirror);
    }
    void rotated(const LockedPixels& d, const LockedPixels& s, const Matrix3& m) const
    {
        blitCopyRotated(d, s, m);
    }
};

struct AlphaTestFamily {
    void plain(const LockedPixels& d, const LockedPixels& s) const { blitAlphaTest(d, s, threshold); }
    void subpixel(const LockedPixels& d, const LockedPixels& s, int fx, int fy) const
    {
        blitAlphaTestSubpixel(d, s, fx, fy, threshold);
    }
    void wave(const LockedPixels& d, const LockedPixels& s, const WaveParams& w) const
    {
        blitAlphaTestWave(d, s, w, threshold);
    }
    void scaled(const LockedPixels& d, const LockedPixels& s, int mirror) const
    {
        blitAlphaTestScaled(d, s, mirror, threshold);
    }
    void rotated(const LockedPixels& d, const LockedPixels& s, const Matrix3& m) const
    {
        blitAlphaTestRotated(d, s, m, threshold);
    }
    uint8_t threshold;
};

struct BlendFamily {
    void plain(const LockedPixels& d, const LockedPixels& s) const { blitBlend(d, s, opacity); }
    void subpixel(const LockedPixels& d, const LockedPixels& s, int fx, int fy) const
    {
        blitBlendSubpixel(d, s, fx, fy, opacity);
    }
    void wave(const LockedPixels& d, const LockedPixels& s, const WaveParams& w) const
    {
        blitBlendWave(d, s, w, opacity);
    }
    void scaled(const LockedPixels& d, const LockedPixels& s, int mirror) const
    {
        blitBlendScaled(d, s, mirror, opacity);
    }
    void rotated(const LockedPixels& d, const LockedPixels& s, const Matrix3& m) const
    {
        blitBlendRotated(d, s, m, opacity);
    }
    uint8_t opacity;
};

struct TintFamily {
    void plain(const LockedPixels& d, const LockedPixels& s) const { blitTint(d, s, tint); }
    void subpixel(const LockedPixels& d, const LockedPixels& s, int fx, int fy) const
    {
        blitTintSubpixel(d, s, fx, fy, tint);
    }
    void wave(const LockedPixels& d, const LockedPixels& s, const WaveParams& w) const
    {
        blitTintWave(d, s, w, tint);
    }
    void scaled(const LockedPixels& d, const LockedPixels& s, int mirror) const
    {
        blitTintScaled(d, s, mirror, tint);
    }
    void rotated(const LockedPixels& d, const LockedPixels& s, const Matrix3& m) const
    {
        blitTintRotated(d, s, m, tint);
    }
    TintParams tint;
};

// Mended: mirrored clipping maps back
// Maps a clipped screen span [from, to) on one axis back into the source,
// whose span starts at origin and is size long. Unmirrored: u = (X - x) / s +
// pivot + origin. Mirrored, the same screen span shows the source reversed:
// u = origin + (size - pivot) + (X - x) / s.
void mapBack(float from, float to, float x, float scale, float size, float pivot, float origin,
    float& outFrom, float& outTo)
{
    const float inverse = 1.0f / scale;
    float a = (from - x) * inverse, b = (to - x) * inverse;
    if (scale < 0.0f) {
        a += size;
        b += size;
    }
    if (b < a)
        std::swap(a, b);
    const float shift = scale < 0.0f ? -pivot : pivot;
    outFrom = a + shift + origin;
    outTo = b + shift + origin;
}

// When a clipped edge of the source falls inside a pixel, both edges move on
// to the next whole source pixel.
void snapEdge(float& destination, float& source)
{
    const float whole = std::trunc(source);
    const float fraction = source - whole;
    if (fraction != 0.0f) {
        destination += 1.0f - fraction;
        // Mended: clipped blits read only the image
        // The next whole pixel itself: source + 1 rounds up to the pixel after
        // it when the fraction lies within half a float step of 1.
        source = whole + 1.0f;
    }
}

// Mended: clipped blits read only the image
// One axis of an unscaled blit, whose kernels read up to as many source
// pixels as they draw: the source span takes the destination's length, and
// where that would pass the end of the part of the image drawn, both spans
// lose the same pixels. The two spans are truncated apart, and float
// rounding may leave either one pixel longer. The source span never starts
// before the part: it starts at the part's own start, or at a clipped edge
// that lies at most a small fraction of a pixel before it (rounding at
// coordinates within the largest image and screen) and that snapEdge moved
// on to a whole pixel past it.
void matchSpans(int dstFrom, int& dstTo, int srcFrom, int& srcTo, int to)
{
    srcTo = srcFrom + (dstTo - dstFrom);
    if (srcTo > to) {
        dstTo -= srcTo - to;
        srcTo = to;
    }
}

// Holds a blit's locks on the screen and the image and releases both, the
// screen's first, however the blit ends.
class BlitLocks {
public:
    BlitLocks(SurfaceBase& screen, SurfaceBase& image)
        : m_screen(screen)
        , m_image(image)
    {
    }
    BlitLocks(const BlitLocks&) = delete;
    BlitLocks& operator=(const BlitLocks&) = delete;
    ~BlitLocks()
    {
        m_screen.unlock();
        m_image.unlock();
    }

private:
    SurfaceBase& m_screen;
    SurfaceBase& m_image;
};

IntRect truncated(float left, float top, float right, float bottom)
{
    return { static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
        static_cast<int>(bottom) };
}

} // namespace

bool floatEquals(float a, float b) { return std::fabs(a - b) < epsilon; }

DDrawGraphics::DDrawGraphics(SurfaceBase* display)
    : m_display(display)
{
}

void DDrawGraphics::drawImageAt(Surface* image, float x, float y)
{
    drawImageRect(image, IntRect(0, 0, image->getWidth(), image->getHeight()), x, y);
}

void DDrawGraphics::drawImage(Surface* image) { drawImageAt(image, 0.0f, 0.0f); }

void DDrawGraphics::drawImageRect(Surface* image, const IntRect& source, float x, float y)
{
    auto* surface = dynamic_cast<SurfaceBase*>(image);
    if (!surface)
        return;
    const RenderState& state = top();
    x += state.translate.x;
    y += state.translate.y;
    // Mended: non-finite blits draw nothing
    // Mended: non-finite opacity draws nothing
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(state.scale.x)
        || !std::isfinite(state.scale.y) || !std::isfinite(state.rotation) || !std::isfinite(state.opacity))
        return;
    const int snap = state.pixelSnap;
    if (snap == 0 || snap == 2)
        x = std::trunc(x);
    if (snap == 0 || snap == 1)
        y = std::trunc(y);

    const Vec3& add = state.addColor;
    if (std::fabs(add.x) >= epsilon || std::fabs(add.y) >= epsilon || std::fabs(add.z) >= epsilon) {
        // Quirk: add colour red and blue swapped
        blit(TintFamily { { toAdd(add.x), toAdd(add.y), toAdd(add.z), toByte(state.opacity) } }, *surface,
            source, x, y);
    } else if (surface->getAlphaType() != Surface::AlphaBlend && floatEquals(state.opacity, 1.0f)) {
        if (surface->getAlphaType() == Surface::AlphaTest)
            blit(AlphaTestFamily { surface->getAlphaThreshold() }, *surface, source, x, y);
        else
            blit(CopyFamily {}, *surface, source, x, y);
    } else {
        blit(BlendFamily { toByte(state.opacity) }, *surface, source, x, y);
    }
}

template <class Family>
void DDrawGraphics::blit(const Family& family, SurfaceBase& image, const IntRect& source, float x, float y)
{
    const RenderState& state = top();
    if (std::fabs(state.rotation) >= epsilon) {
        blitRotated(family, image, source, x, y);
        return;
    }
    const float sx = state.scale.x, sy = state.scale.y;
    const Pivot pivot = image.getPivot();
    const float px = static_cast<float>(pivot.x), py = static_cast<float>(pivot.y);

    const float sw = static_cast<float>(source.width()), sh = static_cast<float>(source.height());
    const float ax = std::fabs(sx), ay = std::fabs(sy);
    Rect d((0.0f - px) * ax, (0.0f - py) * ay, (sw - px) * ax, (sh - py) * ay);
    d.normalize();
    d.offset(x, y);
    Rect s(static_cast<float>(source.left), static_cast<float>(source.top), static_cast<float>(source.right),
        static_cast<float>(source.bottom));
    const Rect screen(
        0.0f, 0.0f, static_cast<float>(m_display->getWidth()), static_cast<float>(m_display->getHeight()));
    const bool unscaled = floatEquals(sx, 1.0f) && floatEquals(sy, 1.0f);
    // Mended: huge coordinates held in range
    if (!screen.containsRect(d)) {
        Rect clipped;
        clipped.intersection(d, screen);
        if (clipped.isEmpty())
            return;
        // Mended: non-finite blits draw nothing
        // A scale too small to invert (1 / scale is infinite) covers no whole
        // pixel; mapping back through it would give NaN.
        if (!std::isfinite(1.0f / sx) || !std::isfinite(1.0f / sy))
            return;
        const bool leftCut = clipped.left != d.left, topCut = clipped.top != d.top;
        d = clipped;
        const float left = s.left, top = s.top;
        // Quirk: clipped scaled sprite stretches
        mapBack(d.left, d.right, x, sx, sw, px, left, s.left, s.right);
        mapBack(d.top, d.bottom, y, sy, sh, py, top, s.top, s.bottom);
        if (unscaled) {
            // Mended: uncut edges start at the first source pixel
            // At a scale a hair off 1 an edge the screen did not cut maps
            // back a hair off the part's start, which snapEdge would move
            // on by a whole pixel; it starts where the part does.
            if (!leftCut)
                s.left = left;
            if (!topCut)
                s.top = top;
            snapEdge(d.left, s.left);
            snapEdge(d.top, s.top);
        }
    }
    // Mended: blits without pixels draw nothing
    // After the snapping and the truncation either rectangle may hold no
    // pixel at all; such a blit draws nothing.
    IntRect dstRect = truncated(d.left, d.top, d.right, d.bottom);
    IntRect srcRect = truncated(s.left, s.top, s.right, s.bottom);
    if (unscaled) {
        matchSpans(dstRect.left, dstRect.right, srcRect.left, srcRect.right, source.right);
        matchSpans(dstRect.top, dstRect.bottom, srcRect.top, srcRect.bottom, source.bottom);
    } else {
        // Mended: clipped blits read only the image
        // A tiny scale magnifies the rounding of the clipped screen edge
        // when it is mapped back, past the part of the image drawn.
        srcRect.intersection(srcRect, source);
    }
    if (dstRect.isEmpty() || srcRect.isEmpty())
        return;

    const BlitLocks locks(*m_display, image);
    const LockedPixels* locked = m_display->lock(dstRect);
    if (!locked)
        return;
    const LockedPixels dst = *locked;
    const LockedPixels* src = image.lock(srcRect);
    if (!src)
        return;
    BlitTimer& stats = blitTimer();
    stats.timer.start();
    if (unscaled) {
        const int fx = static_cast<int>((d.left - std::trunc(d.left)) * 255.0f);
        const int fy = static_cast<int>((d.top - std::trunc(d.top)) * 255.0f);
        const RenderEffect* effect = state.effect.get();
        if (fx != 0 || fy != 0) {
            family.subpixel(dst, *src, fx, fy);
        } else if (effect && effect->type() == RenderEffect::Wave) {
            const auto* wave = static_cast<const WaveEffect*>(effect);
            family.wave(
                dst, *src, { wave->getAmplitude(), wave->getFrequency(), wave->getPhase(), srcRect.top });
        } else {
            family.plain(dst, *src);
        }
    } else {
        family.scaled(dst, *src, (sx < 0.0f ? mirrorX : 0) | (sy < 0.0f ? mirrorY : 0));
    }
    stats.timer.stop();
    stats.pixels += static_cast<uint64_t>(dst.width) * static_cast<uint64_t>(dst.height);
}

template <class Family>
void DDrawGraphics::blitRotated(
    const Family& family, SurfaceBase& image, const IntRect& source, float x, float y)
{
    // Mended: blits without pixels draw nothing
    if (source.isEmpty())
        return;
    const RenderState& state = top();
    const float sx = state.scale.x, sy = state.scale.y;
    const Pivot pivot = image.getPivot();
    Matrix3 m;
    m.translate(-static_cast<float>(pivot.x), -static_cast<float>(pivot.y));
    m.scale(sx, sy);
    m.rotate(state.rotation);
    m.translate(x, y);

    BlitTimer& stats = blitTimer();
    const BlitLocks locks(*m_display, image);
    stats.timer.start();
    const LockedPixels* src = image.lock(source);
    const LockedPixels* dst = src ? m_display->lockAll() : nullptr;
    if (dst)
        family.rotated(*dst, *src, m);
    stats.timer.stop();
    // Mended: mirrored quad counts nothing
    // A quad mirrored on one axis fills nothing and counts nothing.
    const double drawn = static_cast<double>(sy) * sx * source.width() * source.height();
    if (drawn > 0.0)
        stats.pixels += static_cast<uint64_t>(std::min(drawn, 1e18));
}

uint32_t DDrawGraphics::shapeColor() const
{
    const RenderState& state = top();
    return static_cast<uint32_t>(toByte(state.tint.z)) | static_cast<uint32_t>(toByte(state.tint.y)) << 8
        | static_cast<uint32_t>(toByte(state.tint.x)) << 16
        | static_cast<uint32_t>(toByte(state.opacity)) << 24;
}

LockedPixels* DDrawGraphics::lockShape(float width, float height)
{
    const RenderState& state = top();
    // Mended: non-finite opacity draws nothing
    if (!std::isfinite(width) || !std::isfinite(height) || !std::isfinite(state.translate.x)
        || !std::isfinite(state.translate.y) || !std::isfinite(state.opacity))
        return nullptr;
    IntRect rect(0, 0, toCoordinate(width), toCoordinate(height));
    rect.offset(toCoordinate(state.translate.x), toCoordinate(state.translate.y));
    IntRect visible;
    visible.intersection(rect, IntRect(0, 0, m_display->getWidth(), m_display->getHeight()));
    if (visible.isEmpty())
        return nullptr;
    return m_display->lock(visible);
}

void DDrawGraphics::drawRect(float width, float height)
{
    if (const LockedPixels* dst = lockShape(width, height))
        drawRectOutline(*dst, shapeColor());
}

void DDrawGraphics::fillRect(float width, float height)
{
    if (const LockedPixels* dst = lockShape(width, height))
        fillRectBlend(*dst, shapeColor());
}

void DDrawGraphics::drawLine(const Float2& from, const Float2& to)
{
    const RenderState& state = top();
    const float tx = std::trunc(state.translate.x), ty = std::trunc(state.translate.y);
    const float coords[4] = { from.x + tx, from.y + ty, to.x + tx, to.y + ty };
    for (float c : coords)
        if (!std::isfinite(c))
            return;
    // Mended: non-finite opacity draws nothing
    if (!std::isfinite(state.opacity))
        return;
    if (const LockedPixels* dst = m_display->lockAll())
        drawLineBlend(*dst, toCoordinate(coords[0]), toCoordinate(coords[1]), toCoordinate(coords[2]),
            toCoordinate(coords[3]), shapeColor());
}
