// The plain, wave and scaled kernels on AVX2, eight pixels at a time. Built with
// -mavx2 and only called after the run-time check.
#include "platform/BlitPatterns.h"
#include "platform/BlitVariants.h"

#include <immintrin.h>

namespace {

template <class Scalar> struct Avx2Op {
    static constexpr int lanes = 8;
    static constexpr bool copiesRows = false;
    using Vec = __m256i;
    static Vec load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static Vec loadReversed(const uint32_t* p)
    {
        return _mm256_permutevar8x32_epi32(load(p), _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
    }
    // Eight plain loads: faster here than the gather instruction.
    static Vec gather(const uint32_t* row, const int* i)
    {
        auto at = [&](int k) { return static_cast<int>(row[i[k]]); };
        return _mm256_setr_epi32(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7));
    }
    static void store(uint32_t* p, Vec v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    static Vec splat(uint32_t p) { return _mm256_set1_epi32(static_cast<int>(p)); }
    // The wave's mixing as the scalar operations do it, with the weight in
    // every 16-bit lane. A channel times the weight fits a 16-bit lane: moved
    // to the upper byte, the even channels find the product / 256 in the high
    // half of the product, in the lower byte of their lane; moved to the lower
    // byte, the odd ones find it in the upper byte of the product, in place.
    using Weight = __m256i;
    static Weight waveWeight(int g) { return _mm256_set1_epi16(static_cast<short>(g)); }
    static Vec waveScale(Vec p, Weight g)
    {
        const __m256i even = _mm256_mulhi_epu16(_mm256_slli_epi16(p, 8), g);
        const __m256i odd = _mm256_mullo_epi16(_mm256_srli_epi16(p, 8), g);
        return _mm256_or_si256(even, _mm256_and_si256(odd, _mm256_set1_epi16(static_cast<short>(0xFF00))));
    }
    static Vec leftNeighbours(Vec v, Vec before)
    {
        // Per 128-bit half: the half below (before's upper half for the lower
        // one) with this one, shifted by three pixels.
        return _mm256_alignr_epi8(v, _mm256_permute2x128_si256(before, v, 0x21), 12);
    }
    static Vec waveMix(Vec p, Vec part, Vec fromLeft)
    {
        return _mm256_add_epi32(_mm256_sub_epi32(p, part), fromLeft);
    }
    explicit Avx2Op(const Scalar& scalar)
        : scalar(scalar)
    {
    }
    uint32_t apply(uint32_t d, uint32_t s) const { return scalar.apply(d, s); }
    Scalar scalar;
};

struct Avx2Copy : Avx2Op<CopyOp> {
    static constexpr bool copiesRows = true;
    Avx2Copy()
        : Avx2Op(CopyOp())
    {
    }
    using Avx2Op::apply;
    Vec apply(Vec, Vec s) const { return s; }
};

struct Avx2AlphaTest : Avx2Op<AlphaTestOp> {
    explicit Avx2AlphaTest(uint8_t threshold)
        : Avx2Op(AlphaTestOp(threshold))
        , threshold(_mm256_set1_epi32(threshold))
    {
    }
    using Avx2Op::apply;
    Vec apply(Vec d, Vec s) const
    {
        const __m256i drawn = _mm256_cmpgt_epi32(_mm256_srli_epi32(s, 24), threshold);
        return _mm256_blendv_epi8(d, s, drawn);
    }
    __m256i threshold;
};

struct Avx2Blend : Avx2Op<BlendOp> {
    explicit Avx2Blend(uint8_t opacity)
        : Avx2Op(BlendOp(opacity))
        , opacity(_mm256_set1_epi32(opacity))
    {
    }
    using Avx2Op::apply;
    Vec apply(Vec d, Vec s) const
    {
        const __m256i k = _mm256_srli_epi32(_mm256_mullo_epi16(_mm256_srli_epi32(s, 24), opacity), 4);
        if (_mm256_testz_si256(k, k))
            return d;
        const __m256i full = _mm256_cmpeq_epi32(k, _mm256_set1_epi32(4064));
        if (_mm256_movemask_epi8(full) == -1)
            return s;
        const __m256i pairs = _mm256_or_si256(k, _mm256_slli_epi32(k, 16));
        const __m256i klo = _mm256_unpacklo_epi32(pairs, pairs), khi = _mm256_unpackhi_epi32(pairs, pairs);
        const __m256i zero = _mm256_setzero_si256();
        const __m256i dlo = _mm256_unpacklo_epi8(d, zero), dhi = _mm256_unpackhi_epi8(d, zero);
        const __m256i slo = _mm256_unpacklo_epi8(s, zero), shi = _mm256_unpackhi_epi8(s, zero);
        // Quirk: blend rounds falling channels down
        // (S - D) x 16 x k >> 16 is the high half of a signed 16-bit product.
        const __m256i rlo = _mm256_add_epi16(
            dlo, _mm256_mulhi_epi16(_mm256_slli_epi16(_mm256_sub_epi16(slo, dlo), 4), klo));
        const __m256i rhi = _mm256_add_epi16(
            dhi, _mm256_mulhi_epi16(_mm256_slli_epi16(_mm256_sub_epi16(shi, dhi), 4), khi));
        return _mm256_blendv_epi8(_mm256_packus_epi16(rlo, rhi), s, full);
    }
    __m256i opacity;
};

inline __m256i div255(__m256i v)
{
    const __m256i r = _mm256_add_epi32(v, _mm256_set1_epi32(128));
    return _mm256_srai_epi32(_mm256_add_epi32(r, _mm256_srai_epi32(r, 8)), 8);
}

struct Avx2Tint : Avx2Op<TintOp> {
    explicit Avx2Tint(const TintParams& t)
        : Avx2Op(TintOp(t))
        , add(_mm256_setr_epi32(t.add0, t.add1, t.add2, 0, t.add0, t.add1, t.add2, 0))
        , opacity(_mm256_set1_epi32(t.opacity))
    {
    }
    using Avx2Op::apply;
    // Two pixels' channels as 32-bit values (the low 8 bytes of d and s); f
    // holds their factors four times each.
    __m256i tintPair(__m128i d, __m128i s, __m256i f) const
    {
        const __m256i dc = _mm256_cvtepu8_epi32(d), sc = _mm256_cvtepu8_epi32(s);
        return _mm256_add_epi32(
            dc, div255(_mm256_mullo_epi32(_mm256_sub_epi32(_mm256_add_epi32(sc, add), dc), f)));
    }
    Vec apply(Vec d, Vec s) const
    {
        const __m256i f = div255(_mm256_mullo_epi16(_mm256_srli_epi32(s, 24), opacity));
        if (_mm256_testz_si256(f, f))
            return d;
        auto spread = [&](int a, int b) {
            return _mm256_permutevar8x32_epi32(f, _mm256_setr_epi32(a, a, a, a, b, b, b, b));
        };
        const __m128i dlo = _mm256_castsi256_si128(d), dhi = _mm256_extracti128_si256(d, 1);
        const __m128i slo = _mm256_castsi256_si128(s), shi = _mm256_extracti128_si256(s, 1);
        const __m256i r01 = tintPair(dlo, slo, spread(0, 1));
        const __m256i r23 = tintPair(_mm_srli_si128(dlo, 8), _mm_srli_si128(slo, 8), spread(2, 3));
        const __m256i r45 = tintPair(dhi, shi, spread(4, 5));
        const __m256i r67 = tintPair(_mm_srli_si128(dhi, 8), _mm_srli_si128(shi, 8), spread(6, 7));
        // Signed then unsigned saturation clamps each channel to 0 to 255; the
        // packs interleave the 128-bit halves, the permutation restores the order.
        const __m256i packed
            = _mm256_packus_epi16(_mm256_packs_epi32(r01, r23), _mm256_packs_epi32(r45, r67));
        const __m256i tinted = _mm256_permutevar8x32_epi32(packed, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
        return _mm256_blendv_epi8(tinted, d, _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
    }
    __m256i add, opacity;
};

void copy(const LockedPixels& dst, const LockedPixels& src) { plainPattern(dst, src, Avx2Copy()); }
void copyWave(const LockedPixels& dst, const LockedPixels& src, const WaveParams& wave)
{
    wavePattern(dst, src, wave, Avx2Copy());
}
void copyScaled(const LockedPixels& dst, const LockedPixels& src, int mirror)
{
    scaledPattern(dst, src, mirror, Avx2Copy());
}
void alphaTest(const LockedPixels& dst, const LockedPixels& src, uint8_t threshold)
{
    plainPattern(dst, src, Avx2AlphaTest(threshold));
}
void alphaTestWave(
    const LockedPixels& dst, const LockedPixels& src, const WaveParams& wave, uint8_t threshold)
{
    wavePattern(dst, src, wave, Avx2AlphaTest(threshold));
}
void alphaTestScaled(const LockedPixels& dst, const LockedPixels& src, int mirror, uint8_t threshold)
{
    scaledPattern(dst, src, mirror, Avx2AlphaTest(threshold));
}
void blend(const LockedPixels& dst, const LockedPixels& src, uint8_t opacity)
{
    plainPattern(dst, src, Avx2Blend(opacity));
}
void blendWave(const LockedPixels& dst, const LockedPixels& src, const WaveParams& wave, uint8_t opacity)
{
    wavePattern(dst, src, wave, Avx2Blend(opacity));
}
void blendScaled(const LockedPixels& dst, const LockedPixels& src, int mirror, uint8_t opacity)
{
    scaledPattern(dst, src, mirror, Avx2Blend(opacity));
}
void tint(const LockedPixels& dst, const LockedPixels& src, const TintParams& t)
{
    plainPattern(dst, src, Avx2Tint(t));
}
void tintWave(const LockedPixels& dst, const LockedPixels& src, const WaveParams& wave, const TintParams& t)
{
    wavePattern(dst, src, wave, Avx2Tint(t));
}
void tintScaled(const LockedPixels& dst, const LockedPixels& src, int mirror, const TintParams& t)
{
    scaledPattern(dst, src, mirror, Avx2Tint(t));
}

} // namespace

const BlitVariant avx2BlitVariant = { "avx2", copy, copyWave, copyScaled, alphaTest, alphaTestWave,
    alphaTestScaled, blend, blendWave, blendScaled, tint, tintWave, tintScaled };
