// The plain, wave and scaled kernels on SSE2, four pixels at a time.
#include "platform/BlitPatterns.h"
#include "platform/BlitVariants.h"

#include <emmintrin.h>

namespace {

// Supplies the SIMD side of the pattern templates: each pattern loads four pixels, passes them to
// the vector apply of a derived operation and stores the result, then finishes a row's leftover
// columns with the scalar apply. Sse2Op holds the memory access and wave arithmetic shared by the
// copy, alpha test, blend and tint operations, plus the scalar operation it forwards to. Both
// forms of apply must agree to the bit, or the last one to three columns of a row would differ
// from the rest. The free functions below pair each operation with each pattern, and the closing
// table exposes them.
template <class Scalar> struct Sse2Op {
    static constexpr int lanes = 4;
    static constexpr bool copiesRows = false;
    using Vec = __m128i;
    static Vec load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    // The pointer is the lowest address of the four, so the caller passes its first column minus
    // 3; lane 0 then gets the pixel at the highest address.
    static Vec loadReversed(const uint32_t* p) { return _mm_shuffle_epi32(load(p), _MM_SHUFFLE(0, 1, 2, 3)); }
    // SSE2 has no gather instruction, so the four indexed pixels are read one by one.
    static Vec gather(const uint32_t* row, const int* i)
    {
        return _mm_setr_epi32(static_cast<int>(row[i[0]]), static_cast<int>(row[i[1]]),
            static_cast<int>(row[i[2]]), static_cast<int>(row[i[3]]));
    }
    static void store(uint32_t* p, Vec v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    static Vec splat(uint32_t p) { return _mm_set1_epi32(static_cast<int>(p)); }
    // The wave's mixing as the scalar operations do it, with the weight in
    // every 16-bit lane. A channel times the weight fits a 16-bit lane: moved
    // to the upper byte, the even channels find the product / 256 in the high
    // half of the product, in the lower byte of their lane; moved to the lower
    // byte, the odd ones find it in the upper byte of the product, in place.
    using Weight = __m128i;
    static Weight waveWeight(int g) { return _mm_set1_epi16(static_cast<short>(g)); }
    // With channel 200 and weight 128, the even path gives 51200 * 128 >> 16 = 100; the odd path
    // gives 25600 = 0x6400, whose upper byte is also 100. The mask drops the odd product's
    // fraction, which would otherwise spill into the even channel.
    static Vec waveScale(Vec p, Weight g)
    {
        const __m128i even = _mm_mulhi_epu16(_mm_slli_epi16(p, 8), g);
        const __m128i odd = _mm_mullo_epi16(_mm_srli_epi16(p, 8), g);
        return _mm_or_si128(even, _mm_and_si128(odd, _mm_set1_epi16(static_cast<short>(0xFF00))));
    }
    // Lane 0 takes lane 3 of the previous group, so the mixing runs on across group boundaries.
    static Vec leftNeighbours(Vec v, Vec before)
    {
        return _mm_or_si128(_mm_slli_si128(v, 4), _mm_srli_si128(before, 12));
    }
    // Part and fromLeft must come from the same weight; only then does no channel borrow from or
    // carry into the next.
    static Vec waveMix(Vec p, Vec part, Vec fromLeft)
    {
        return _mm_add_epi32(_mm_sub_epi32(p, part), fromLeft);
    }
    explicit Sse2Op(const Scalar& scalar)
        : scalar(scalar)
    {
    }
    uint32_t apply(uint32_t d, uint32_t s) const { return scalar.apply(d, s); }
    Scalar scalar;
};

struct Sse2Copy : Sse2Op<CopyOp> {
    // Allowed because apply ignores the destination: patterns may then move rows with memcpy or
    // repeat a finished row.
    static constexpr bool copiesRows = true;
    Sse2Copy()
        : Sse2Op(CopyOp())
    {
    }
    using Sse2Op::apply;
    Vec apply(Vec, Vec s) const { return s; }
};

struct Sse2AlphaTest : Sse2Op<AlphaTestOp> {
    explicit Sse2AlphaTest(uint8_t threshold)
        : Sse2Op(AlphaTestOp(threshold))
        , threshold(_mm_set1_epi32(threshold))
    {
    }
    using Sse2Op::apply;
    Vec apply(Vec d, Vec s) const
    {
        // The compare is signed, which is fine as both sides lie in 0 to 255. It is strict: alpha
        // equal to the threshold keeps the destination.
        const __m128i drawn = _mm_cmpgt_epi32(_mm_srli_epi32(s, 24), threshold);
        return _mm_or_si128(_mm_and_si128(drawn, s), _mm_andnot_si128(drawn, d));
    }
    __m128i threshold;
};

// Each pixel's blend factor k, in the four 16-bit channels of both pixels of
// an unpacked half.
inline void spreadFactor(__m128i k, __m128i& lo, __m128i& hi)
{
    // k is at most 4064, so it fits the lower 16 bits and can be copied into the upper ones.
    // Unpacking the result with itself gives pixels 0 and 1 in lo, 2 and 3 in hi, matching the
    // byte unpacking of the colours.
    const __m128i pairs = _mm_or_si128(k, _mm_slli_epi32(k, 16));
    lo = _mm_unpacklo_epi32(pairs, pairs);
    hi = _mm_unpackhi_epi32(pairs, pairs);
}

struct Sse2Blend : Sse2Op<BlendOp> {
    explicit Sse2Blend(uint8_t opacity)
        : Sse2Op(BlendOp(opacity))
        , opacity(_mm_set1_epi32(opacity))
    {
    }
    using Sse2Op::apply;
    Vec apply(Vec d, Vec s) const
    {
        // The 16-bit multiply is enough: 255 * 255 = 65025 fits unsigned, and the upper half of
        // each lane is zero.
        const __m128i k = _mm_srli_epi32(_mm_mullo_epi16(_mm_srli_epi32(s, 24), opacity), 4);
        const int none = _mm_movemask_epi8(_mm_cmpeq_epi32(k, _mm_setzero_si128()));
        // Only a shortcut: in a mixed group, a lane with k = 0 adds nothing and keeps d anyway.
        if (none == 0xFFFF)
            return d;
        // 4064 is 65025 >> 4, reached only when alpha and opacity are both 255. The formula alone
        // would fall short there, taking 0 towards 255 only to 253, so these lanes take s
        // directly.
        const __m128i full = _mm_cmpeq_epi32(k, _mm_set1_epi32(4064));
        if (_mm_movemask_epi8(full) == 0xFFFF)
            return s;
        __m128i klo, khi;
        spreadFactor(k, klo, khi);
        const __m128i zero = _mm_setzero_si128();
        // Widened to 16 bits, S - D keeps its sign, and times 16 it stays within 4080 either way.
        // With k = 2040, going from 200 to 100 adds -1600 * 2040 >> 16 = -50 and gives 150, while
        // 100 to 200 adds 49 and gives 149.
        const __m128i dlo = _mm_unpacklo_epi8(d, zero), dhi = _mm_unpackhi_epi8(d, zero);
        const __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
        // Quirk: blend rounds falling channels down
        // (S - D) x 16 x k >> 16 is the high half of a signed 16-bit product.
        const __m128i rlo
            = _mm_add_epi16(dlo, _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(slo, dlo), 4), klo));
        const __m128i rhi
            = _mm_add_epi16(dhi, _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(shi, dhi), 4), khi));
        const __m128i blended = _mm_packus_epi16(rlo, rhi);
        return _mm_or_si128(_mm_and_si128(full, s), _mm_andnot_si128(full, blended));
    }
    __m128i opacity;
};

// Division by 255 to nearest, matching the scalar version. The shifts are arithmetic because tint
// passes negative values.
inline __m128i div255(__m128i v)
{
    const __m128i r = _mm_add_epi32(v, _mm_set1_epi32(128));
    return _mm_srai_epi32(_mm_add_epi32(r, _mm_srai_epi32(r, 8)), 8);
}

// The low 32 bits of each lane's product, as SSE4.1's mullo would give.
inline __m128i mullo32(__m128i a, __m128i b)
{
    // This multiply reads only lanes 0 and 2, so lanes 1 and 3 are shifted down for a second one.
    // The low 32 bits are the same for signed and unsigned factors, so negative differences come
    // out right.
    const __m128i even = _mm_mul_epu32(a, b);
    const __m128i odd = _mm_mul_epu32(_mm_srli_si128(a, 4), _mm_srli_si128(b, 4));
    return _mm_unpacklo_epi32(
        _mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)), _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

struct Sse2Tint : Sse2Op<TintOp> {
    explicit Sse2Tint(const TintParams& t)
        : Sse2Op(TintOp(t))
        , add(_mm_setr_epi32(t.add0, t.add1, t.add2, 0))
        , opacity(_mm_set1_epi32(t.opacity))
    {
    }
    using Sse2Op::apply;
    // One pixel's four channels as 32-bit values.
    __m128i tintPixel(__m128i d, __m128i s, __m128i f) const
    {
        // Needs 32-bit lanes: the difference times f, up to 255, can exceed 16 bits.
        return _mm_add_epi32(d, div255(mullo32(_mm_sub_epi32(_mm_add_epi32(s, add), d), f)));
    }
    Vec apply(Vec d, Vec s) const
    {
        const __m128i f = div255(_mm_mullo_epi16(_mm_srli_epi32(s, 24), opacity));
        const __m128i zero = _mm_setzero_si128();
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(f, zero)) == 0xFFFF)
            return d;
        const __m128i dlo = _mm_unpacklo_epi8(d, zero), dhi = _mm_unpackhi_epi8(d, zero);
        const __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
        // From here each register holds one pixel's four channels, with that pixel's own f
        // repeated across all lanes.
        const __m128i r0 = tintPixel(_mm_unpacklo_epi16(dlo, zero), _mm_unpacklo_epi16(slo, zero),
            _mm_shuffle_epi32(f, _MM_SHUFFLE(0, 0, 0, 0)));
        const __m128i r1 = tintPixel(_mm_unpackhi_epi16(dlo, zero), _mm_unpackhi_epi16(slo, zero),
            _mm_shuffle_epi32(f, _MM_SHUFFLE(1, 1, 1, 1)));
        const __m128i r2 = tintPixel(_mm_unpacklo_epi16(dhi, zero), _mm_unpacklo_epi16(shi, zero),
            _mm_shuffle_epi32(f, _MM_SHUFFLE(2, 2, 2, 2)));
        const __m128i r3 = tintPixel(_mm_unpackhi_epi16(dhi, zero), _mm_unpackhi_epi16(shi, zero),
            _mm_shuffle_epi32(f, _MM_SHUFFLE(3, 3, 3, 3)));
        // Signed then unsigned saturation clamps each channel to 0 to 255.
        const __m128i tinted = _mm_packus_epi16(_mm_packs_epi32(r0, r1), _mm_packs_epi32(r2, r3));
        const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        // The alpha lanes were computed along with the colours but are discarded; the destination
        // keeps its alpha.
        return _mm_or_si128(_mm_andnot_si128(alpha, tinted), _mm_and_si128(alpha, d));
    }
    __m128i add, opacity;
};

// Becomes plain memcpy, so the two pixel areas must not overlap. Only dst is checked for emptiness
// and its size drives the loop, so src must cover it.
void copy(const LockedPixels& dst, const LockedPixels& src) { plainPattern(dst, src, Sse2Copy()); }
void copyWave(const LockedPixels& dst, const LockedPixels& src, const WaveParams& wave)
{
    wavePattern(dst, src, wave, Sse2Copy());
}
// Mirror is a set of mirrorX and mirrorY bits. Destinations wider than 1024 pixels take the scalar
// path throughout.
void copyScaled(const LockedPixels& dst, const LockedPixels& src, int mirror)
{
    scaledPattern(dst, src, mirror, Sse2Copy());
}
void alphaTest(const LockedPixels& dst, const LockedPixels& src, uint8_t threshold)
{
    plainPattern(dst, src, Sse2AlphaTest(threshold));
}
// The wave mixes alpha along with the colours, so the test sees the mixed alpha.
void alphaTestWave(
    const LockedPixels& dst, const LockedPixels& src, const WaveParams& wave, uint8_t threshold)
{
    wavePattern(dst, src, wave, Sse2AlphaTest(threshold));
}
void alphaTestScaled(const LockedPixels& dst, const LockedPixels& src, int mirror, uint8_t threshold)
{
    scaledPattern(dst, src, mirror, Sse2AlphaTest(threshold));
}
void blend(const LockedPixels& dst, const LockedPixels& src, uint8_t opacity)
{
    plainPattern(dst, src, Sse2Blend(opacity));
}
void blendWave(const LockedPixels& dst, const LockedPixels& src, const WaveParams& wave, uint8_t opacity)
{
    wavePattern(dst, src, wave, Sse2Blend(opacity));
}
void blendScaled(const LockedPixels& dst, const LockedPixels& src, int mirror, uint8_t opacity)
{
    scaledPattern(dst, src, mirror, Sse2Blend(opacity));
}
void tint(const LockedPixels& dst, const LockedPixels& src, const TintParams& t)
{
    plainPattern(dst, src, Sse2Tint(t));
}
void tintWave(const LockedPixels& dst, const LockedPixels& src, const WaveParams& wave, const TintParams& t)
{
    wavePattern(dst, src, wave, Sse2Tint(t));
}
void tintScaled(const LockedPixels& dst, const LockedPixels& src, int mirror, const TintParams& t)
{
    scaledPattern(dst, src, mirror, Sse2Tint(t));
}

} // namespace

// Filled by position: alphaTest and blend share a signature, as do their wave and scaled forms, so
// swapping them would still compile.
const BlitVariant sse2BlitVariant = { "sse2", copy, copyWave, copyScaled, alphaTest, alphaTestWave,
    alphaTestScaled, blend, blendWave, blendScaled, tint, tintWave, tintScaled };
