#pragma once

#include "sys/gpu/GpuSimd16.h"
#include "sys/gpu/GpuSimdSampler8.h"

ZEZOV_AVX512_BEGIN

namespace sys
{

// GpuSimdSampler8 for sixteen pixels at once with AVX-512 (run only where the processor has
// it): the same results for each pixel. It reads the eight-lane sampler's levels (its vectors
// are widened where they are used, so a kernel sets nothing more up). Where the pixels' levels
// differ, each half of eight is sampled as the eight-lane sampler samples it.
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

    // The texels left and right of sixteen pixels in one texture row (at: row offset + x of
    // the left texels). When each pixel's right texel follows its left in memory (apart is
    // false), each pixel's pair is one 64-bit element of a gather (the processors with AVX-512
    // gather faster than they load the pairs one by one); else left and right are gathered
    // apart, the right wrapped or clamped (x1).
    [[gnu::always_inline]] static inline void rowTexels(const uint32_t* pixels, __m512i at,
                                                        __m512i right, bool apart,
                                                        simd16::Colour16* t0, simd16::Colour16* t1)
    {
        if (apart)
        {
            *t0 = simd16::widen(_mm512_i32gather_epi32(at, pixels, 4));
            *t1 = simd16::widen(_mm512_i32gather_epi32(right, pixels, 4));
            return;
        }
        // Pixels 0, 1, 4, 5, 8, 9, 12, 13 then the others: the order of Colour16.
        const __m512i order =
            _mm512_setr_epi32(0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15);
        const __m512i sorted = _mm512_permutexvar_epi32(order, at);
        const long long* pairs = reinterpret_cast<const long long*>(pixels);
        widenPairs(_mm512_i32gather_epi64(_mm512_castsi512_si256(sorted), pairs, 4),
                   _mm512_i32gather_epi64(_mm512_extracti64x4_epi64(sorted, 1), pairs, 4), t0, t1);
    }

    // As GpuSimdSampler::address, for sixteen texel indices.
    [[gnu::always_inline]] static inline __m512i address(__m512i i, __m512i mask, bool clamp)
    {
        if (clamp)
            return _mm512_min_epi32(_mm512_max_epi32(i, _mm512_setzero_si512()), mask);
        return _mm512_and_si512(i, mask);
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
        const __m512i one = _mm512_set1_epi32(1);
        const bool clampU = m_eight.m_clampU, clampV = m_eight.m_clampV;
        const __m512i x0 = address(x, maskU, clampU);
        const __m512i row0 = _mm512_sll_epi32(address(y, maskV, clampV), l.shift);
        const __m512i row1 =
            _mm512_sll_epi32(address(_mm512_add_epi32(y, one), maskV, clampV), l.shift);
        const __m512i x1 = address(_mm512_add_epi32(x, one), maskU, clampU);
        const bool apart = _mm512_cmpneq_epi32_mask(x1, _mm512_add_epi32(x0, one)) != 0;
        simd16::Colour16 t00, t01, t10, t11;
        rowTexels(l.pixels, _mm512_add_epi32(row0, x0), _mm512_add_epi32(row0, x1), apart, &t00,
                  &t01);
        rowTexels(l.pixels, _mm512_add_epi32(row1, x0), _mm512_add_epi32(row1, x1), apart, &t10,
                  &t11);
        const simd16::Weights16 wu = simd16::spreadWeights(fu);
        return simd16::lerp(simd16::lerp(t00, t01, wu), simd16::lerp(t10, t11, wu),
                            simd16::spreadWeights(fv));
    }

    const GpuSimdSampler8& m_eight;
};

} // namespace sys

ZEZOV_AVX512_END
