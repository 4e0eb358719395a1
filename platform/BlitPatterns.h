// The per-pixel operations and the access patterns of the blit kernels, written
// once: every pattern is a template over its operation. Included by each
// instruction-set build; everything here has internal linkage so that no build
// hands its copy of a function to another.
#pragma once

#include "platform/BlitKernels.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Own small helpers rather than the standard ones: a standard template
// instantiated here would be a shared symbol that the AVX2 build could supply
// to generic code.
template <class T> T lesser(T a, T b) { return b < a ? b : a; }
template <class T> T greater(T a, T b) { return a < b ? b : a; }
inline int clampInt(int v, int lo, int hi) { return v < lo ? lo : hi < v ? hi : v; }

inline int div255(int v) { return ((v + 128) + ((v + 128) >> 8)) >> 8; }

inline int channel(uint32_t p, int c) { return static_cast<int>((p >> (8 * c)) & 0xFF); }
inline uint32_t alphaOf(uint32_t p) { return p >> 24; }

inline uint32_t pack(int b, int g, int r, int a)
{
    return static_cast<uint32_t>(b) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(r) << 16
        | static_cast<uint32_t>(a) << 24;
}

inline uint32_t* rowOf(const LockedPixels& r, int y)
{
    return r.pixels + static_cast<std::ptrdiff_t>(y) * r.pitch;
}

inline bool isEmpty(const LockedPixels& r) { return r.width <= 0 || r.height <= 0; }

// Each channel times w / 256, rounded down, for a weight of 0 to 256; two
// channels a multiply: no channel's product leaves its 16 bits.
inline uint32_t scaleChannelsPacked(uint32_t p, uint32_t w)
{
    const uint32_t even = (((p & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    const uint32_t odd = (((p >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
    return even | odd;
}

// The scalar operations. Each takes the destination pixel and the (resampled)
// source pixel and returns the new destination pixel. They double as the
// one-lane form of the patterns below.
template <class Derived> struct ScalarOp {
    static constexpr int lanes = 1;
    static constexpr bool copiesRows = false;
    using Vec = uint32_t;
    static Vec load(const uint32_t* p) { return *p; }
    static Vec loadReversed(const uint32_t* p) { return *p; }
    static Vec gather(const uint32_t* row, const int* index) { return row[*index]; }
    static void store(uint32_t* p, Vec v) { *p = v; }
    static Vec splat(uint32_t p) { return p; }
    // The wave's mixing: its weight, each channel times the weight / 256, the
    // lanes moved up by one with the last of `before` first, and p less its
    // part plus the part its left neighbour gives.
    using Weight = uint32_t;
    static Weight waveWeight(int g) { return static_cast<uint32_t>(g); }
    static Vec waveScale(Vec p, Weight g) { return scaleChannelsPacked(p, g); }
    static Vec leftNeighbours(Vec, Vec before) { return before; }
    static Vec waveMix(Vec p, Vec part, Vec fromLeft) { return p - part + fromLeft; }
};

struct CopyOp : ScalarOp<CopyOp> {
    // Quirk: copies keep the source alpha
    uint32_t apply(uint32_t, uint32_t s) const { return s; }
};

struct AlphaTestOp : ScalarOp<AlphaTestOp> {
    explicit AlphaTestOp(uint8_t threshold)
        : threshold(threshold)
    {
    }
    // Quirk: copies keep the source alpha
    uint32_t apply(uint32_t d, uint32_t s) const { return alphaOf(s) > threshold ? s : d; }
    uint32_t threshold;
};

struct BlendOp : ScalarOp<BlendOp> {
    explicit BlendOp(uint8_t opacity)
        : opacity(opacity)
    {
    }
    uint32_t apply(uint32_t d, uint32_t s) const
    {
        int k = static_cast<int>(alphaOf(s) * opacity) >> 4;
        if (k == 4064)
            return s;
        if (k == 0)
            return d;
        int out[4];
        for (int c = 0; c < 4; ++c) {
            int dc = channel(d, c);
            // Quirk: blend rounds falling channels down
            out[c] = dc + (((channel(s, c) - dc) * 16 * k) >> 16);
        }
        return pack(out[0], out[1], out[2], out[3]);
    }
    uint32_t opacity;
};

struct TintOp : ScalarOp<TintOp> {
    explicit TintOp(const TintParams& t)
        : add { t.add0, t.add1, t.add2 }
        , opacity(t.opacity)
    {
    }
    uint32_t apply(uint32_t d, uint32_t s) const
    {
        int f = div255(static_cast<int>(alphaOf(s) * opacity));
        int out[3];
        for (int c = 0; c < 3; ++c) {
            int dc = channel(d, c);
            out[c] = clampInt(dc + div255((channel(s, c) + add[c] - dc) * f), 0, 255);
        }
        return pack(out[0], out[1], out[2], channel(d, 3));
    }
    int add[3];
    uint32_t opacity;
};

// Plain: destination pixel (x, y) takes source pixel (x, y). Operations that
// copy whole rows move them as memory blocks.
template <class Op> void plainPattern(const LockedPixels& dst, const LockedPixels& src, const Op& op)
{
    // Mended: blits without pixels draw nothing
    if (isEmpty(dst))
        return;
    const int w = dst.width;
    if constexpr (Op::copiesRows) {
        if (dst.pitch == w && src.pitch == w) {
            std::memcpy(dst.pixels, src.pixels, sizeof(uint32_t) * w * dst.height);
            return;
        }
        for (int y = 0; y < dst.height; ++y)
            std::memcpy(rowOf(dst, y), rowOf(src, y), sizeof(uint32_t) * w);
    } else {
        constexpr int lanes = Op::lanes;
        for (int y = 0; y < dst.height; ++y) {
            uint32_t* d = rowOf(dst, y);
            const uint32_t* s = rowOf(src, y);
            int x = 0;
            for (; x + lanes <= w; x += lanes)
                Op::store(d + x, op.apply(Op::load(d + x), Op::load(s + x)));
            for (; x < w; ++x)
                d[x] = op.apply(d[x], s[x]);
        }
    }
}

// Steps a nearest-neighbour accumulator by one destination pixel: it gains the
// source size and, for every destination size it holds, the index moves by one.
struct NearestStep {
    NearestStep(int srcSize, int dstSize, bool mirrored)
        : whole(srcSize / dstSize)
        , part(srcSize % dstSize)
        , dstSize(dstSize)
        , dir(mirrored ? -1 : 1)
        , start(mirrored ? srcSize - 1 : 0)
    {
    }
    void advance(int& index, int& acc) const
    {
        index += dir * whole;
        acc += part;
        if (acc >= dstSize) {
            acc -= dstSize;
            index += dir;
        }
    }
    int whole, part, dstSize, dir, start;
};

// Scaled: nearest-neighbour sampling of the whole source over the destination,
// counted from the mirrored side. The source columns of a row are worked out
// once per blit when the row fits the kernel's table.
template <class Op>
void scaledPattern(const LockedPixels& dst, const LockedPixels& src, int mirror, const Op& op)
{
    if (isEmpty(dst) || isEmpty(src))
        return;
    constexpr int lanes = Op::lanes;
    constexpr int tableLength = 1024;
    const NearestStep cols(src.width, dst.width, mirror & mirrorX);
    const NearestStep rows(src.height, dst.height, mirror & mirrorY);
    const bool tabled = dst.width <= tableLength;
    int table[tableLength];
    if (tabled) {
        int sx = cols.start, acc = 0;
        for (int x = 0; x < dst.width; ++x) {
            table[x] = sx;
            cols.advance(sx, acc);
        }
    }
    int sy = rows.start, accY = 0, lastSy = -1;
    for (int y = 0; y < dst.height; ++y) {
        uint32_t* d = rowOf(dst, y);
        const uint32_t* s = rowOf(src, sy);
        int x = 0;
        if constexpr (Op::copiesRows) {
            // A copied row that reads the same source row as the one above is that row again.
            if (sy == lastSy) {
                std::memcpy(d, rowOf(dst, y - 1), sizeof(uint32_t) * dst.width);
                if (y + 1 < dst.height)
                    rows.advance(sy, accY);
                continue;
            }
            lastSy = sy;
        }
        if (tabled) {
            // At the same width the columns run one by one, forwards or mirrored.
            if (src.width != dst.width) {
                for (; x + lanes <= dst.width; x += lanes)
                    Op::store(d + x, op.apply(Op::load(d + x), Op::gather(s, table + x)));
            } else if (mirror & mirrorX) {
                for (; x + lanes <= dst.width; x += lanes)
                    Op::store(d + x, op.apply(Op::load(d + x), Op::loadReversed(s + table[x] - (lanes - 1))));
            } else {
                for (; x + lanes <= dst.width; x += lanes)
                    Op::store(d + x, op.apply(Op::load(d + x), Op::load(s + x)));
            }
            for (; x < dst.width; ++x)
                d[x] = op.apply(d[x], s[table[x]]);
        } else {
            int sx = cols.start, accX = 0;
            for (; x < dst.width; ++x) {
                d[x] = op.apply(d[x], s[sx]);
                cols.advance(sx, accX);
            }
        }
        if (y + 1 < dst.height)
            rows.advance(sy, accY);
    }
}

// Per-channel helpers of the resampling patterns, on values kept below 256.
inline uint32_t scaleChannels(uint32_t p, int w)
{
    return pack((channel(p, 0) * w) >> 8, (channel(p, 1) * w) >> 8, (channel(p, 2) * w) >> 8,
        (channel(p, 3) * w) >> 8);
}
inline uint32_t subSaturate(uint32_t a, uint32_t b)
{
    return pack(greater(channel(a, 0) - channel(b, 0), 0), greater(channel(a, 1) - channel(b, 1), 0),
        greater(channel(a, 2) - channel(b, 2), 0), greater(channel(a, 3) - channel(b, 3), 0));
}
inline uint32_t addSaturate(uint32_t a, uint32_t b)
{
    return pack(lesser(channel(a, 0) + channel(b, 0), 255), lesser(channel(a, 1) + channel(b, 1), 255),
        lesser(channel(a, 2) + channel(b, 2), 255), lesser(channel(a, 3) + channel(b, 3), 255));
}

// Sub-pixel shift: the source spread over the destination as if moved right by
// fx/255 and down by fy/255 of a pixel. What a source pixel gives to its right,
// lower and lower-right neighbours is carried to the next column and row.
template <class Op>
void subpixelPattern(const LockedPixels& dst, const LockedPixels& src, int fx, int fy, const Op& op)
{
    // Mended: carry row bounds the width
    if (isEmpty(dst) || dst.width > carryRowLength)
        return;
    const int w = dst.width;
    const int wD = div255(fx * fy);
    const int wB = div255((255 - fx) * fy);
    const int wR = div255(fx * (255 - fy));
    uint32_t carry[carryRowLength];
    for (int x = 0; x < w; ++x)
        carry[x] = 0;
    for (int y = 0; y + 1 < dst.height; ++y) {
        uint32_t* d = rowOf(dst, y);
        const uint32_t* s = rowOf(src, y);
        uint32_t toRLeft = 0, toDLeft = 0;
        uint32_t above = carry[0];
        for (int x = 0; x + 1 < w; ++x) {
            const uint32_t c = s[x];
            const uint32_t toD = scaleChannels(c, wD);
            const uint32_t toB = scaleChannels(c, wB);
            const uint32_t toR = scaleChannels(c, wR);
            const uint32_t own = subSaturate(subSaturate(subSaturate(c, toD), toB), toR);
            const uint32_t pixel = addSaturate(addSaturate(own, above), toRLeft);
            above = carry[x + 1];
            carry[x] = toDLeft + toB; // a packed sum, as the pixels are stored
            carry[x + 1] = toD;
            d[x] = op.apply(d[x], pixel);
            toRLeft = toR;
            toDLeft = toD;
        }
        // Quirk: last column gets only carries
        d[w - 1] = op.apply(d[w - 1], addSaturate(above, toRLeft));
    }
    // Quirk: last row is the carry
    uint32_t* last = rowOf(dst, dst.height - 1);
    for (int x = 0; x < w; ++x)
        last[x] = op.apply(last[x], carry[x]);
}

// Wave: each row shifted left by a sine of its source row, mixing neighbouring
// pixels by the fraction of the shift with one weight for the whole row.
template <class Op>
void wavePattern(const LockedPixels& dst, const LockedPixels& src, const WaveParams& wave, const Op& op)
{
    if (isEmpty(dst))
        return;
    constexpr int lanes = Op::lanes;
    const int w = dst.width;
    for (int i = 0; i < dst.height; ++i) {
        // Quirk: wave shift in single precision
        float d = wave.amplitude
            * (sinf(wave.phase + wave.frequency * static_cast<float>(wave.sourceTop + i)) + 1.0f);
        if (!(d >= 0.0f))
            d = 0.0f;
        // From the last column on every pixel reads the row's last pixel and the
        // mixing weight no longer matters.
        // Mended: wave shift held to the row
        if (d > static_cast<float>(w - 1))
            d = static_cast<float>(w - 1);
        const int e = static_cast<int>(d);
        const int g = static_cast<int>(255.0f - (d - static_cast<float>(e)) * 255.0f);
        uint32_t* out = rowOf(dst, i);
        const uint32_t* s = rowOf(src, i) + e;
        // Column j reads source column e + j while that lies in the row (the
        // first w - e columns), the row's last pixel after. Each pixel keeps p
        // - p * g / 256 of itself and takes q * g / 256 of the pixel q its left
        // neighbour reads (its own at column 0), channel by channel. Neither
        // step can leave a channel's 8 bits (the kept part is at most 255 - 255
        // * g / 256, the taken part at most 255 * g / 256), so whole-pixel
        // subtraction and addition give the saturating per-channel results.
        // From the last pixel on the pixel and its neighbour are the same, and
        // the mix leaves it as it is; with a weight of 0 it mixes nothing and a
        // copy moves the span as one block.
        // Quirk: wave weight goes left
        const int span = w - e;
        int j = 0;
        if (Op::copiesRows && g == 0) {
            std::memcpy(out, s, sizeof(uint32_t) * span);
            j = span;
        } else {
            const typename Op::Weight gv = Op::waveWeight(g);
            typename Op::Vec before = Op::splat(scaleChannelsPacked(s[0], static_cast<uint32_t>(g)));
            for (; j + lanes <= span; j += lanes) {
                const typename Op::Vec p = Op::load(s + j), part = Op::waveScale(p, gv);
                const typename Op::Vec mixed = Op::waveMix(p, part, Op::leftNeighbours(part, before));
                Op::store(out + j, op.apply(Op::load(out + j), mixed));
                before = part;
            }
            uint32_t prev = scaleChannelsPacked(s[j > 0 ? j - 1 : 0], static_cast<uint32_t>(g));
            for (; j < span; ++j) {
                const uint32_t part = scaleChannelsPacked(s[j], static_cast<uint32_t>(g));
                out[j] = op.apply(out[j], s[j] - part + prev);
                prev = part;
            }
        }
        const uint32_t last = s[span - 1];
        for (; j < w; ++j)
            out[j] = op.apply(out[j], last);
    }
}

// Converts a screen coordinate to an integer by truncation, held within a range
// whose sums and products stay exact in 64 bits.
// Quirk: rotated corners truncate
inline int64_t truncateCoordinate(float v)
{
    // Mended: huge coordinates held in range
    constexpr float limit = 1073741824.0f; // 2^30
    if (!(v > -limit))
        return -static_cast<int64_t>(limit);
    if (!(v < limit))
        return static_cast<int64_t>(limit);
    return static_cast<int64_t>(v);
}

// start + dir * ceil(k * delta / steps): the position after k of steps scanlines.
inline int64_t stepToward(int64_t start, int64_t delta, int64_t k, int64_t steps)
{
    const int64_t n = delta < 0 ? -delta : delta;
    const int64_t moved = (k * n + steps - 1) / steps;
    return delta < 0 ? start - moved : start + moved;
}

// One side of the scan conversion: follows the quad's edges from the top vertex,
// one scanline at a time, forwards or backwards through the vertices.
struct EdgeWalker {
    EdgeWalker(const ScreenQuad& q, const TextureQuad& t, int top, int dir)
        : quad(q)
        , tex(t)
        , dir(dir)
        , vertex(top)
    {
        beginEdge();
    }
    int next() const { return (vertex + dir + 4) % 4; }
    void beginEdge()
    {
        const int to = next();
        steps = truncateCoordinate(quad.y[to] - quad.y[vertex]);
        k = 0;
        x0 = truncateCoordinate(quad.x[vertex]);
        dx = truncateCoordinate(quad.x[to]) - x0;
        u0 = tex.u[vertex];
        du = tex.u[to] - u0;
        v0 = tex.v[vertex];
        dv = tex.v[to] - v0;
    }
    bool onEdge() const { return k < steps; }
    void takeNextEdge()
    {
        vertex = next();
        ++edgesTaken;
        beginEdge();
    }
    int64_t x() const { return onEdge() ? stepToward(x0, dx, k, steps) : x0 + dx; }
    int64_t u() const { return onEdge() ? stepToward(u0, du, k, steps) : u0 + du; }
    int64_t v() const { return onEdge() ? stepToward(v0, dv, k, steps) : v0 + dv; }

    const ScreenQuad& quad;
    const TextureQuad& tex;
    int dir;
    int vertex;
    int edgesTaken = 0;
    int64_t steps = 0, k = 0, x0 = 0, dx = 0;
    int64_t u0 = 0, du = 0, v0 = 0, dv = 0;
};

// Rotated: scan conversion of a quad from the top vertex down, nearest texel,
// texel coordinates held within the source.
template <class Op>
void quadPattern(const LockedPixels& dst, const LockedPixels& src, const ScreenQuad& quad,
    const TextureQuad& tex, const Op& op)
{
    if (isEmpty(dst) || isEmpty(src))
        return;
    int top = 0;
    for (int i = 1; i < 4; ++i)
        if (quad.y[i] < quad.y[top])
            top = i;
    EdgeWalker back(quad, tex, top, -1), fwd(quad, tex, top, 1);
    // A walker whose next edge the other has already begun waits at its vertex;
    // drawing stops once both have arrived there.
    auto settle = [&](EdgeWalker& w, const EdgeWalker& other) {
        while (!w.onEdge() && w.edgesTaken + other.edgesTaken + 2 < 4)
            w.takeNextEdge();
    };
    int64_t y = truncateCoordinate(quad.y[top]);
    for (;; ++y) {
        settle(back, fwd);
        settle(fwd, back);
        if (!back.onEdge() && !fwd.onEdge())
            break;
        if (y >= dst.height)
            break;
        if (y < 0) {
            // Jump to the first visible scanline in one step.
            int64_t skip = -y - 1;
            if (back.onEdge())
                skip = lesser(skip, back.steps - back.k - 1);
            if (fwd.onEdge())
                skip = lesser(skip, fwd.steps - fwd.k - 1);
            if (skip > 0) {
                y += skip;
                if (back.onEdge())
                    back.k += skip;
                if (fwd.onEdge())
                    fwd.k += skip;
            }
        } else {
            const int64_t xs = back.x(), xe = fwd.x(), n = xe - xs;
            // Quirk: anticlockwise quad draws nothing
            if (n > 0) {
                const int64_t us = back.u(), vs = back.v(), du = fwd.u() - us, dv = fwd.v() - vs;
                uint32_t* row = rowOf(dst, static_cast<int>(y));
                const int64_t first = greater<int64_t>(0, -xs);
                const int64_t end = lesser<int64_t>(n, dst.width - xs);
                for (int64_t i = first; i < end; ++i) {
                    // Mended: texels clamped to the source
                    const int64_t u = lesser<int64_t>(stepToward(us, du, i, n), src.width - 1);
                    const int64_t v = lesser<int64_t>(stepToward(vs, dv, i, n), src.height - 1);
                    uint32_t& p = row[xs + i];
                    p = op.apply(p, rowOf(src, static_cast<int>(v))[u]);
                }
            }
        }
        if (back.onEdge())
            ++back.k;
        if (fwd.onEdge())
            ++fwd.k;
    }
}

} // namespace
