#pragma once

#include "sys/gpu/GpuSimd16.h"
#include "sys/gpu/GpuSimdSampler8.h"

ZEZOV_AVX512_BEGIN

namespace sys
{

// GpuSimdSampler8 for sixteen pixels at once with AVX-512 (run only where the processor has
// it): the same results for each pixel. It reads the eight-lane sampler's levels (its vectors
// are widened where they are used, so a kernel sets nothing more up). Where the sixteen pixels
// need different work (levels that differ between pixels, texels wrapping around the texture)
// each half of eight is sampled or fetched as the eight-lane sampler does it.
class GpuSimdSampler16
{
public:
    explicit GpuSimdSampler16(const GpuSimdSampler8& eight) : m_eight(eight) {}

    // As GpuSimdSampler8::levelOfDetail.
    [[gnu::always_inline]] inline __m512 levelOfDetail(__m512 dudx, __m512 dvdx, __m512 dudy,
                                                       __m512 dvdy) const
    {
        const __m512 w = _mm512_set1_ps(m_eight.m_width), h = _mm512_set1_ps(m_eight.m_height);
        const __m512 x = _mm512_add_ps(scaledSquare(dudx, w), scaledSquare(dvdx, h));
        const __m512 y = _mm512_add_ps(scaledSquare(dudy, w), scaledSquare(dvdy, h));
        const __m512 rho2 = _mm512_max_ps(x, y);
        const __mmask16 huge = _mm512_cmp_ps_mask(rho2, _mm512_set1_ps(1.0e30f), _CMP_GT_OQ);
        const __mmask16 valid = static_cast<__mmask16>(
            ~huge & _mm512_cmp_ps_mask(rho2, _mm512_set1_ps(1.0e-30f), _CMP_GE_OQ));
        const __m512 lod = _mm512_mul_ps(_mm512_set1_ps(0.5f), simd16::fastLog2(rho2));
        // Valid and huge never hold together: the level of detail, 100 or 0.
        return _mm512_mask_mov_ps(_mm512_maskz_mov_ps(valid, lod), huge, _mm512_set1_ps(100.0f));
    }

    // Sixteen pixels, each with its own level of detail. tame: coordinates may be huge or NaN.
    [[gnu::always_inline]] inline simd16::Colour16 sample(__m512 u, __m512 v, __m512 lod,
                                                          bool tame) const
    {
        __m512i level, weight;
        chooseLevels(lod, &level, &weight);
        const __m512i first = _mm512_broadcastd_epi32(_mm512_castsi512_si128(level));
        if (_mm512_cmpneq_epi32_mask(level, first) != 0)
        {
            return simd16::join(m_eight.sample(low(u), low(v), low(lod), tame),
                                m_eight.sample(high(u), high(v), high(lod), tame));
        }
        const int l = _mm512_cvtsi512_si32(level);
        simd16::Colour16 c = bilinear(m_eight.levelVectors(l), u, v, tame);
        if (_mm512_test_epi32_mask(weight, weight) != 0)
            c = simd16::lerp(c, bilinear(m_eight.levelVectors(l + 1), u, v, tame),
                             simd16::spreadWeights(weight));
        return opaque(c);
    }

    // Sixteen pixels at the level of detail given to the eight-lane sampler's
    // fixLevelOfDetail.
    [[gnu::always_inline]] inline simd16::Colour16 sampleFixed(__m512 u, __m512 v, bool tame) const
    {
        simd16::Colour16 c = bilinear(m_eight.m_fixed[0], u, v, tame);
        if (m_eight.m_fixedBlend)
            c = simd16::lerp(c, bilinear(m_eight.m_fixed[1], u, v, tame),
                             simd16::twice(m_eight.m_fixedWeight));
        return opaque(c);
    }

private:
    using LevelVectors = GpuSimdSampler8::LevelVectors;

    [[gnu::always_inline]] static inline __m256 low(__m512 f) { return _mm512_castps512_ps256(f); }
    [[gnu::always_inline]] static inline __m256 high(__m512 f)
    {
        return _mm512_extractf32x8_ps(f, 1);
    }
    [[gnu::always_inline]] static inline __m256i low(__m512i i)
    {
        return _mm512_castsi512_si256(i);
    }
    [[gnu::always_inline]] static inline __m256i high(__m512i i)
    {
        return _mm512_extracti64x4_epi64(i, 1);
    }

    [[gnu::always_inline]] static inline __m512 scaledSquare(__m512 d, __m512 size)
    {
        return _mm512_mul_ps(_mm512_mul_ps(_mm512_mul_ps(d, d), size), size);
    }

    // X8R8G8B8 textures read alpha 255.
    [[gnu::always_inline]] inline simd16::Colour16 opaque(const simd16::Colour16& c) const
    {
        if (m_eight.m_alpha)
            return c;
        const __m512i alpha = _mm512_maskz_set1_epi16(simd16::kAlphaChannels, 255);
        return {_mm512_or_si512(c.lo, alpha), _mm512_or_si512(c.hi, alpha)};
    }

    // As GpuSimdSampler8::chooseLevels.
    [[gnu::always_inline]] inline void chooseLevels(__m512 lod, __m512i* level,
                                                    __m512i* weight) const
    {
        if (!m_eight.m_mipmapped)
        {
            *level = _mm512_setzero_si512();
            *weight = _mm512_setzero_si512();
            return;
        }
        const __m512 positive =
            _mm512_maskz_mov_ps(_mm512_cmp_ps_mask(lod, _mm512_setzero_ps(), _CMP_GT_OQ), lod);
        const __m512i whole = _mm512_cvttps_epi32(positive);
        const __m512i last = _mm512_set1_epi32(m_eight.m_lastLevel);
        const __mmask16 atLast =
            _mm512_cmpgt_epi32_mask(whole, _mm512_sub_epi32(last, _mm512_set1_epi32(1)));
        const __m512i fraction = _mm512_cvttps_epi32(_mm512_mul_ps(
            _mm512_sub_ps(positive, _mm512_cvtepi32_ps(whole)), _mm512_set1_ps(256.0f)));
        *level = _mm512_mask_blend_epi32(atLast, whole, last);
        *weight = _mm512_maskz_mov_epi32(static_cast<__mmask16>(~atLast), fraction);
    }

    // Two texel pairs of one row (64 bits each) as one 128-bit quarter.
    [[gnu::always_inline]] static inline __m128i pairs(const uint32_t* row, int64_t first,
                                                       int64_t second)
    {
        const __m128d low =
            _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + first)));
        return _mm_castpd_si128(_mm_loadh_pd(low, reinterpret_cast<const double*>(row + second)));
    }

    // Four quarters as one vector, the first lowest.
    [[gnu::always_inline]] static inline __m512i join(__m128i q0, __m128i q1, __m128i q2,
                                                      __m128i q3)
    {
        const __m256i low = _mm256_inserti128_si256(_mm256_castsi128_si256(q0), q1, 1);
        const __m256i high = _mm256_inserti128_si256(_mm256_castsi128_si256(q2), q3, 1);
        return _mm512_inserti64x4(_mm512_castsi256_si512(low), high, 1);
    }

    // As GpuSimdSampler8::widenPairs: the left and the right texels of pairs in the order of
    // Colour16, as 16 bits.
    [[gnu::always_inline]] static inline void
    widenPairs(__m512i a, __m512i b, simd16::Colour16* left, simd16::Colour16* right)
    {
        constexpr char z = -128;
        const __m512i leftBytes =
            _mm512_broadcast_i32x4(_mm_setr_epi8(0, z, 1, z, 2, z, 3, z, 8, z, 9, z, 10, z, 11, z));
        const __m512i rightBytes = _mm512_broadcast_i32x4(
            _mm_setr_epi8(4, z, 5, z, 6, z, 7, z, 12, z, 13, z, 14, z, 15, z));
        *left = {_mm512_shuffle_epi8(a, leftBytes), _mm512_shuffle_epi8(b, leftBytes)};
        *right = {_mm512_shuffle_epi8(a, rightBytes), _mm512_shuffle_epi8(b, rightBytes)};
    }

    // As GpuSimdSampler8::blockTexels for sixteen pixels: each pixel's pair of texels in a
    // row is one 64-bit element of a gather.
    [[gnu::always_inline]] static inline void blockTexels(const uint32_t* pixels,
                                                          const uint32_t* nextRow, __m512i at,
                                                          simd16::Colour16* t00,
                                                          simd16::Colour16* t01,
                                                          simd16::Colour16* t10,
                                                          simd16::Colour16* t11)
    {
        // Pixels 0, 1, 4, 5, 8, 9, 12, 13 then the others: the order of Colour16.
        const __m512i order =
            _mm512_setr_epi32(0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15);
        const __m512i sorted = _mm512_permutexvar_epi32(order, at);
        const __m256i first = _mm512_castsi512_si256(sorted);
        const __m256i second = _mm512_extracti64x4_epi64(sorted, 1);
        const long long* row0 = reinterpret_cast<const long long*>(pixels);
        const long long* row1 = reinterpret_cast<const long long*>(nextRow);
        widenPairs(_mm512_i32gather_epi64(first, row0, 4), _mm512_i32gather_epi64(second, row0, 4),
                   t00, t01);
        widenPairs(_mm512_i32gather_epi64(first, row1, 4), _mm512_i32gather_epi64(second, row1, 4),
                   t10, t11);
    }

    // One level for all sixteen pixels, as GpuSimdSampler8::bilinear.
    [[gnu::always_inline]] inline simd16::Colour16 bilinear(const LevelVectors& l, __m512 u,
                                                            __m512 v, bool tame) const
    {
        const __m512 width = _mm512_broadcast_f32x8(l.width);
        const __m512 height = _mm512_broadcast_f32x8(l.height);
        const __m512i maskU = _mm512_broadcast_i64x4(l.maskU);
        const __m512i maskV = _mm512_broadcast_i64x4(l.maskV);
        const __m512 half = _mm512_set1_ps(0.5f);
        __m512 tu = _mm512_sub_ps(_mm512_mul_ps(u, width), half);
        __m512 tv = _mm512_sub_ps(_mm512_mul_ps(v, height), half);
        if (tame)
        {
            tu = simd16::tame(tu);
            tv = simd16::tame(tv);
        }
        const __m512 floorU = _mm512_floor_ps(tu), floorV = _mm512_floor_ps(tv);
        const __m512i x = _mm512_cvttps_epi32(floorU), y = _mm512_cvttps_epi32(floorV);
        const __m512 scale = _mm512_set1_ps(256.0f);
        const __m512i fu = _mm512_cvttps_epi32(_mm512_mul_ps(_mm512_sub_ps(tu, floorU), scale));
        const __m512i fv = _mm512_cvttps_epi32(_mm512_mul_ps(_mm512_sub_ps(tv, floorV), scale));
        const __m512i x0 = _mm512_and_si512(x, maskU);
        const __m512i yMasked = _mm512_and_si512(y, maskV);
        const __m512i row0 = _mm512_sll_epi32(yMasked, l.shift);
        const __mmask16 wrapU = _mm512_cmpeq_epi32_mask(x0, maskU);
        const __mmask16 wrapV = _mm512_cmpeq_epi32_mask(yMasked, maskV);
        simd16::Colour16 t00, t01, t10, t11;
        if ((wrapU | wrapV) == 0)
            blockTexels(l.pixels, l.nextRow, _mm512_add_epi32(row0, x0), &t00, &t01, &t10, &t11);
        else
        {
            // Some texels wrap around the texture: each half's rows as the eight-lane sampler
            // reads them.
            const __m512i one = _mm512_set1_epi32(1);
            const __m512i x1 = _mm512_and_si512(_mm512_add_epi32(x, one), maskU);
            const __m512i row1 =
                _mm512_sll_epi32(_mm512_and_si512(_mm512_add_epi32(y, one), maskV), l.shift);
            simd8::Colour8 h00[2], h01[2], h10[2], h11[2];
            for (int h = 0; h < 2; ++h)
            {
                const __m256i r0 = h == 0 ? low(row0) : high(row0);
                const __m256i r1 = h == 0 ? low(row1) : high(row1);
                const __m256i a = h == 0 ? low(x0) : high(x0);
                const __m256i b = h == 0 ? low(x1) : high(x1);
                const bool wraps = (wrapU >> (8 * h) & 0xFF) != 0;
                GpuSimdSampler8::rowTexels(l.pixels, r0, a, b, wraps, &h00[h], &h01[h]);
                GpuSimdSampler8::rowTexels(l.pixels, r1, a, b, wraps, &h10[h], &h11[h]);
            }
            t00 = simd16::join(h00[0], h00[1]);
            t01 = simd16::join(h01[0], h01[1]);
            t10 = simd16::join(h10[0], h10[1]);
            t11 = simd16::join(h11[0], h11[1]);
        }
        const simd16::Weights16 wu = simd16::spreadWeights(fu);
        return simd16::lerp(simd16::lerp(t00, t01, wu), simd16::lerp(t10, t11, wu),
                            simd16::spreadWeights(fv));
    }

    const GpuSimdSampler8& m_eight;
};

} // namespace sys

ZEZOV_AVX512_END
