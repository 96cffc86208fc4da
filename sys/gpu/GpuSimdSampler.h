#pragma once

#include "sys/gpu/GpuSampler.h"
#include "sys/gpu/GpuSimd.h"

namespace sys
{

// Samples four pixels at once from a texture the specialised pixel functions can read
// (canSampleFourAtOnce), with exactly the result of levelOfDetail and sampleTexture for each
// pixel. Lanes that fall on different mip levels are sampled one by one.
class GpuSimdSampler
{
public:
    // Wrapped or clamped addressing (each way its own), linear minification and
    // magnification, no or linear mip filtering and power-of-two levels.
    static bool canSampleFourAtOnce(const SamplerConfig& sampler);

    explicit GpuSimdSampler(const SamplerConfig& sampler)
        : m_sampler(&sampler), m_width(sampler.width()), m_height(sampler.height()),
          m_lastLevel(sampler.levelCount - 1),
          m_mipmapped(sampler.mipFilter == TextureFilter::linear && sampler.levelCount > 1),
          m_alpha(sampler.alpha), m_clampU(sampler.addressU == TextureAddress::clamp),
          m_clampV(sampler.addressV == TextureAddress::clamp)
    {
    }

    // A texel index brought into a level of size mask + 1 (a power of two), as sampleTexture
    // addresses it: wrapped, or clamped to the edges.
    [[gnu::always_inline]] static inline __m128i address(__m128i i, __m128i mask, bool clamp)
    {
        if (!clamp)
            return _mm_and_si128(i, mask);
        const __m128i positive = _mm_andnot_si128(_mm_srai_epi32(i, 31), i); // SSE2: no min/max
        const __m128i over = _mm_cmpgt_epi32(positive, mask);
        return _mm_or_si128(_mm_and_si128(over, mask), _mm_andnot_si128(over, positive));
    }

    // One level of detail for every pixel from now on (a triangle's): sampleFixed.
    void fixLevelOfDetail(float lod);

    // The level and the weight (0..255) toward the next level sampleTexture chooses for one
    // level of detail, lastLevel the sampler's last and mipmapped as linear between levels.
    struct FixedLevel
    {
        int level;
        uint32_t weight;
    };
    // Inline: it runs once for each small triangle.
    static FixedLevel chooseFixedLevel(float lod, bool mipmapped, int32_t lastLevel)
    {
        FixedLevel fixed = {0, 0};
        if (lod > 0.0f && mipmapped)
        {
            const int level = static_cast<int>(lod);
            fixed.level = level >= lastLevel ? lastLevel : level;
            if (level < lastLevel)
                fixed.weight = static_cast<uint32_t>((lod - static_cast<float>(level)) * 256.0f);
        }
        return fixed;
    }

    // Level of detail from the texture-space derivatives (0..1 units) of four pixels.
    [[gnu::always_inline]] inline __m128 levelOfDetail(__m128 dudx, __m128 dvdx, __m128 dudy,
                                                       __m128 dvdy) const
    {
        const __m128 w = _mm_set1_ps(m_width), h = _mm_set1_ps(m_height);
        const __m128 x = _mm_add_ps(scaledSquare(dudx, w), scaledSquare(dvdx, h));
        const __m128 y = _mm_add_ps(scaledSquare(dudy, w), scaledSquare(dvdy, h));
        const __m128 rho2 = _mm_max_ps(x, y); // x > y ? x : y, as the scalar code
        const __m128 huge = _mm_cmpgt_ps(rho2, _mm_set1_ps(1.0e30f));
        const __m128 valid = _mm_andnot_ps(huge, _mm_cmpge_ps(rho2, _mm_set1_ps(1.0e-30f)));
        const __m128 lod = _mm_mul_ps(_mm_set1_ps(0.5f), simd::fastLog2(rho2));
        return _mm_or_ps(_mm_and_ps(valid, lod), _mm_and_ps(huge, _mm_set1_ps(100.0f)));
    }

    // Four pixels, each with its own level of detail. tame: coordinates may be huge or NaN
    // (see SpanSetup::modestTexCoords).
    [[gnu::always_inline]] inline simd::Colour4 sample(__m128 u, __m128 v, __m128 lod,
                                                       bool tame) const
    {
        __m128i level, weight;
        chooseLevels(lod, &level, &weight);
        const __m128i first = _mm_shuffle_epi32(level, 0);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(level, first)) != 0xFFFF)
            return sampleEachLane(u, v, lod);
        const int l = _mm_cvtsi128_si32(level);
        simd::Colour4 c = bilinear(levelVectors(l), u, v, tame);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(weight, _mm_setzero_si128())) != 0xFFFF)
            c = simd::lerp(c, bilinear(levelVectors(l + 1), u, v, tame),
                           simd::spreadWeights(weight));
        return opaque(c);
    }

    // Four pixels at the level of detail given to fixLevelOfDetail.
    [[gnu::always_inline]] inline simd::Colour4 sampleFixed(__m128 u, __m128 v, bool tame) const
    {
        simd::Colour4 c = bilinear(m_fixed[0], u, v, tame);
        if (m_fixedBlend)
            c = simd::lerp(c, bilinear(m_fixed[1], u, v, tame), m_fixedWeight);
        return opaque(c);
    }

private:
    // One level's sizes in every lane.
    struct LevelVectors
    {
        const uint32_t* pixels;
        __m128 width, height;
        __m128i maskU, maskV, shift;
    };

    [[gnu::always_inline]] inline LevelVectors levelVectors(int index) const
    {
        const TextureLevel& l = m_sampler->levels[index];
        return {l.pixels,
                _mm_set1_ps(static_cast<float>(l.width)),
                _mm_set1_ps(static_cast<float>(l.height)),
                _mm_set1_epi32(l.width - 1),
                _mm_set1_epi32(l.height - 1),
                _mm_cvtsi32_si128(l.widthShift)};
    }

    [[gnu::always_inline]] static inline __m128 scaledSquare(__m128 d, __m128 size)
    {
        return _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(d, d), size), size);
    }

    // X8R8G8B8 textures read alpha 255 (filtering 255s gives 255).
    [[gnu::always_inline]] inline simd::Colour4 opaque(const simd::Colour4& c) const
    {
        if (m_alpha)
            return c;
        const __m128i alpha = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
        return {_mm_or_si128(c.lo, alpha), _mm_or_si128(c.hi, alpha)};
    }

    // The level and the weight (0..255) toward the next level, chosen as sampleTexture does.
    [[gnu::always_inline]] inline void chooseLevels(__m128 lod, __m128i* level,
                                                    __m128i* weight) const
    {
        if (!m_mipmapped)
        {
            *level = _mm_setzero_si128();
            *weight = _mm_setzero_si128();
            return;
        }
        const __m128 positive = _mm_and_ps(lod, _mm_cmpgt_ps(lod, _mm_setzero_ps()));
        const __m128i whole = _mm_cvttps_epi32(positive);
        const __m128i last = _mm_set1_epi32(m_lastLevel);
        const __m128i atLast = _mm_cmpgt_epi32(whole, _mm_sub_epi32(last, _mm_set1_epi32(1)));
        const __m128i fraction = _mm_cvttps_epi32(
            _mm_mul_ps(_mm_sub_ps(positive, _mm_cvtepi32_ps(whole)), _mm_set1_ps(256.0f)));
        *level = _mm_or_si128(_mm_and_si128(atLast, last), _mm_andnot_si128(atLast, whole));
        *weight = _mm_andnot_si128(atLast, fraction);
    }

    // Texels left and right of four pixels in one texture row (row offset + x of the left).
    // When each pixel's right texel follows its left in memory (none wraps around the row or
    // is clamped at its edge: apart is false), each pair is one 64-bit load.
    [[gnu::always_inline]] static inline void rowTexels(const uint32_t* pixels, __m128i row,
                                                        __m128i x0, __m128i x1, bool apart,
                                                        simd::Colour4* left, simd::Colour4* right)
    {
        if (apart)
        {
            *left = simd::widen(simd::gather(pixels, _mm_add_epi32(row, x0)));
            *right = simd::widen(simd::gather(pixels, _mm_add_epi32(row, x1)));
            return;
        }
        alignas(16) uint32_t at[4]; // unsigned: no sign extension before addressing
        _mm_store_si128(reinterpret_cast<__m128i*>(at), _mm_add_epi32(row, x0));
        auto pair = [&](int lane)
        { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels + at[lane])); };
        const __m128 first = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(0), pair(1)));
        const __m128 second = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(2), pair(3)));
        *left =
            simd::widen(_mm_castps_si128(_mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0))));
        *right =
            simd::widen(_mm_castps_si128(_mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1))));
    }

    // One level for all four pixels, as sampleBilinear with wrapped or clamped addressing.
    [[gnu::always_inline]] inline simd::Colour4 bilinear(const LevelVectors& l, __m128 u, __m128 v,
                                                         bool tame) const
    {
        const __m128 half = _mm_set1_ps(0.5f);
        __m128 tu = _mm_sub_ps(_mm_mul_ps(u, l.width), half);
        __m128 tv = _mm_sub_ps(_mm_mul_ps(v, l.height), half);
        if (tame)
        {
            tu = simd::tame(tu);
            tv = simd::tame(tv);
        }
        const __m128i x = simd::floorToInt(tu), y = simd::floorToInt(tv);
        const __m128 scale = _mm_set1_ps(256.0f);
        const __m128i fu = _mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(tu, _mm_cvtepi32_ps(x)), scale));
        const __m128i fv = _mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(tv, _mm_cvtepi32_ps(y)), scale));
        const __m128i one = _mm_set1_epi32(1);
        const __m128i x0 = address(x, l.maskU, m_clampU);
        const __m128i x1 = address(_mm_add_epi32(x, one), l.maskU, m_clampU);
        const bool apart =
            _mm_movemask_epi8(_mm_cmpeq_epi32(x1, _mm_add_epi32(x0, one))) != 0xFFFF;
        const __m128i row0 = _mm_sll_epi32(address(y, l.maskV, m_clampV), l.shift);
        const __m128i row1 = _mm_sll_epi32(address(_mm_add_epi32(y, one), l.maskV, m_clampV), l.shift);
        simd::Colour4 t00, t01, t10, t11;
        rowTexels(l.pixels, row0, x0, x1, apart, &t00, &t01);
        rowTexels(l.pixels, row1, x0, x1, apart, &t10, &t11);
        const simd::Weights4 wu = simd::spreadWeights(fu);
        return simd::lerp(simd::lerp(t00, t01, wu), simd::lerp(t10, t11, wu),
                          simd::spreadWeights(fv));
    }

    simd::Colour4 sampleEachLane(__m128 u, __m128 v, __m128 lod) const;

    const SamplerConfig* m_sampler;
    float m_width, m_height;
    int32_t m_lastLevel;
    bool m_mipmapped; // linear between levels; else level 0 only
    bool m_alpha;
    bool m_clampU, m_clampV; // clamped addressing across and down; else wrapped
    // Set by fixLevelOfDetail (not cleared on construction: a kernel is built per triangle).
    LevelVectors m_fixed[2]; // the fixed level and the next
    bool m_fixedBlend;       // the fixed level of detail mixes in the next level
    simd::Weights4 m_fixedWeight;
};

} // namespace sys
