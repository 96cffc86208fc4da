#pragma once

#include "sys/gpu/GpuSimd8.h"
#include "sys/gpu/GpuSimdSampler.h"

ZEZOV_AVX2_BEGIN

namespace sys
{

// GpuSimdSampler for eight pixels at once with AVX2 (run only where the processor has it):
// the same results, each pixel's pair of texels fetched with one load (with gathers where a
// pair would wrap around a row or meet a clamped edge). Samples what
// GpuSimdSampler::canSampleFourAtOnce accepts.
class GpuSimdSampler8
{
public:
    // Unset, for a stage that does not sample: nothing may be asked of it. Not zeroed either
    // (a kernel is built per triangle).
    GpuSimdSampler8() {}

    explicit GpuSimdSampler8(const SamplerConfig& sampler)
        : m_sampler(&sampler), m_width(sampler.width()), m_height(sampler.height()),
          m_lastLevel(sampler.levelCount - 1),
          m_mipmapped(sampler.mipFilter == TextureFilter::linear && sampler.levelCount > 1),
          m_alpha(sampler.alpha), m_clampU(sampler.addressU == TextureAddress::clamp),
          m_clampV(sampler.addressV == TextureAddress::clamp)
    {
    }

    // One level of detail for every pixel from now on (a triangle's): sampleFixed. Inline: a
    // kernel is built for each small triangle, and a call would cost more than the work.
    [[gnu::always_inline]] inline void fixLevelOfDetail(float lod)
    {
        const GpuSimdSampler::FixedLevel fixed = fixedLevel(lod);
        m_fixedBlend = fixed.weight != 0;
        m_fixed[0] = levelVectors(fixed.level);
        if (m_fixedBlend)
            m_fixed[1] = levelVectors(fixed.level + 1);
        m_fixedWeight = simd8::sameWeight(fixed.weight);
    }

    // The level and weight fixLevelOfDetail(lod) would choose.
    [[gnu::always_inline]] inline GpuSimdSampler::FixedLevel fixedLevel(float lod) const
    {
        return GpuSimdSampler::chooseFixedLevel(lod, m_mipmapped, m_lastLevel);
    }
    // One level for every pixel of several triangles that share it (GpuSimdSampler::
    // chooseFixedLevel's level), mixed with the next where `blend` (which needs that level to
    // exist) by weights that setFixedWeights gives lane by lane: sampleFixed for the pixels of
    // those triangles together.
    [[gnu::always_inline]] inline void fixLevel(int32_t level, bool blend)
    {
        m_fixedBlend = blend;
        m_fixed[0] = levelVectors(level);
        if (blend)
            m_fixed[1] = levelVectors(level + 1);
    }
    // Each lane's weight of the next level, 0..255 (chooseFixedLevel's weight of its triangle).
    [[gnu::always_inline]] inline void setFixedWeights(__m256i weights)
    {
        m_fixedWeight = simd8::spreadWeights(weights);
    }

    // As GpuSimdSampler::levelOfDetail.
    [[gnu::always_inline]] inline __m256 levelOfDetail(__m256 dudx, __m256 dvdx, __m256 dudy,
                                                       __m256 dvdy) const
    {
        const __m256 w = _mm256_set1_ps(m_width), h = _mm256_set1_ps(m_height);
        const __m256 x = _mm256_add_ps(scaledSquare(dudx, w), scaledSquare(dvdx, h));
        const __m256 y = _mm256_add_ps(scaledSquare(dudy, w), scaledSquare(dvdy, h));
        const __m256 rho2 = _mm256_max_ps(x, y);
        const __m256 huge = _mm256_cmp_ps(rho2, _mm256_set1_ps(1.0e30f), _CMP_GT_OQ);
        const __m256 valid =
            _mm256_andnot_ps(huge, _mm256_cmp_ps(rho2, _mm256_set1_ps(1.0e-30f), _CMP_GE_OQ));
        const __m256 lod = _mm256_mul_ps(_mm256_set1_ps(0.5f), simd8::fastLog2(rho2));
        return _mm256_or_ps(_mm256_and_ps(valid, lod), _mm256_and_ps(huge, _mm256_set1_ps(100.0f)));
    }

    // Eight pixels, each with its own level of detail. tame: coordinates may be huge or NaN.
    [[gnu::always_inline]] inline simd8::Colour8 sample(__m256 u, __m256 v, __m256 lod,
                                                        bool tame) const
    {
        __m256i level, weight;
        chooseLevels(lod, &level, &weight);
        const __m256i first = _mm256_broadcastd_epi32(_mm256_castsi256_si128(level));
        if (!simd8::allEqual(level, first))
            return sampleEachLane(u, v, lod);
        const int l = _mm256_cvtsi256_si32(level);
        simd8::Colour8 c = bilinear(levelVectors(l), u, v, tame);
        if (!simd8::allEqual(weight, _mm256_setzero_si256()))
            c = simd8::lerp(c, bilinear(levelVectors(l + 1), u, v, tame),
                            simd8::spreadWeights(weight));
        return opaque(c);
    }

    // Eight pixels at the level of detail given to fixLevelOfDetail.
    [[gnu::always_inline]] inline simd8::Colour8 sampleFixed(__m256 u, __m256 v, bool tame) const
    {
        simd8::Colour8 c = bilinear(m_fixed[0], u, v, tame);
        if (m_fixedBlend)
            c = simd8::lerp(c, bilinear(m_fixed[1], u, v, tame), m_fixedWeight);
        return opaque(c);
    }

private:
    // GpuSimdSampler16 samples sixteen pixels at once from this sampler's levels.
    friend class GpuSimdSampler16;

    // One level's sizes in every lane.
    struct LevelVectors
    {
        const uint32_t* pixels;
        const uint32_t* nextRow; // pixels one row on: the row below a texel when none wraps
                                 // or is clamped
        __m256 width, height;
        __m256i maskU, maskV;
        __m128i shift;
    };

    [[gnu::always_inline]] inline LevelVectors levelVectors(int index) const
    {
        const TextureLevel& l = m_sampler->levels[index];
        return {l.pixels,
                l.pixels + l.width,
                _mm256_set1_ps(static_cast<float>(l.width)),
                _mm256_set1_ps(static_cast<float>(l.height)),
                _mm256_set1_epi32(l.width - 1),
                _mm256_set1_epi32(l.height - 1),
                _mm_cvtsi32_si128(l.widthShift)};
    }

    [[gnu::always_inline]] static inline __m256 scaledSquare(__m256 d, __m256 size)
    {
        return _mm256_mul_ps(_mm256_mul_ps(_mm256_mul_ps(d, d), size), size);
    }

    // X8R8G8B8 textures read alpha 255 (filtering 255s gives 255).
    [[gnu::always_inline]] inline simd8::Colour8 opaque(const simd8::Colour8& c) const
    {
        if (m_alpha)
            return c;
        const __m256i alpha = _mm256_and_si256(simd8::alphaChannels(), _mm256_set1_epi16(255));
        return {_mm256_or_si256(c.lo, alpha), _mm256_or_si256(c.hi, alpha)};
    }

    // As GpuSimdSampler::chooseLevels.
    [[gnu::always_inline]] inline void chooseLevels(__m256 lod, __m256i* level,
                                                    __m256i* weight) const
    {
        if (!m_mipmapped)
        {
            *level = _mm256_setzero_si256();
            *weight = _mm256_setzero_si256();
            return;
        }
        const __m256 positive =
            _mm256_and_ps(lod, _mm256_cmp_ps(lod, _mm256_setzero_ps(), _CMP_GT_OQ));
        const __m256i whole = _mm256_cvttps_epi32(positive);
        const __m256i last = _mm256_set1_epi32(m_lastLevel);
        const __m256i atLast =
            _mm256_cmpgt_epi32(whole, _mm256_sub_epi32(last, _mm256_set1_epi32(1)));
        const __m256i fraction = _mm256_cvttps_epi32(_mm256_mul_ps(
            _mm256_sub_ps(positive, _mm256_cvtepi32_ps(whole)), _mm256_set1_ps(256.0f)));
        *level = _mm256_blendv_epi8(whole, last, atLast);
        *weight = _mm256_andnot_si256(atLast, fraction);
    }

    // As GpuSimdSampler::address, for eight texel indices.
    [[gnu::always_inline]] static inline __m256i address(__m256i i, __m256i mask, bool clamp)
    {
        if (clamp)
            return _mm256_min_epi32(_mm256_max_epi32(i, _mm256_setzero_si256()), mask);
        return _mm256_and_si256(i, mask);
    }

    // Texels left and right of eight pixels in one texture row (row offset + x of the left).
    // When each pixel's right texel follows its left in memory (apart is false), each pair is
    // one 64-bit load.
    [[gnu::always_inline]] static inline void rowTexels(const uint32_t* pixels, __m256i row,
                                                        __m256i x0, __m256i x1, bool apart,
                                                        simd8::Colour8* left, simd8::Colour8* right)
    {
        const __m256i at = _mm256_add_epi32(row, x0);
        if (apart)
        {
            *left = simd8::widen(simd8::gather(pixels, at));
            *right = simd8::widen(simd8::gather(pixels, _mm256_add_epi32(row, x1)));
            return;
        }
        // Each pixel's pair is one 64-bit load: pairs of pixels 0, 1, 4, 5 in one vector and
        // 2, 3, 6, 7 in the other, the order of Colour8, so that one byte shuffle widens the
        // left or the right texels of either. Plain loads: the processors this runs on load
        // faster than they gather.
        alignas(32) int32_t index[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(index), at);
        auto pairs = [pixels, &index](int first, int second)
        {
            const __m128d low = _mm_castsi128_pd(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels + index[first])));
            return _mm_castpd_si128(
                _mm_loadh_pd(low, reinterpret_cast<const double*>(pixels + index[second])));
        };
        const __m256i a =
            _mm256_inserti128_si256(_mm256_castsi128_si256(pairs(0, 1)), pairs(4, 5), 1);
        const __m256i b =
            _mm256_inserti128_si256(_mm256_castsi128_si256(pairs(2, 3)), pairs(6, 7), 1);
        widenPairs(a, b, left, right);
    }

    // Two 128-bit halves as one vector.
    [[gnu::always_inline]] static inline __m256i join(__m128i low, __m128i high)
    {
        return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
    }

    // The left and the right texels of pairs loaded as rowTexels loads them, as 16 bits.
    [[gnu::always_inline]] static inline void widenPairs(__m256i a, __m256i b,
                                                         simd8::Colour8* left,
                                                         simd8::Colour8* right)
    {
        // Bytes 0-3 and 8-11 of each half (the left texels), or 4-7 and 12-15, as 16 bits.
        constexpr char z = -128;
        const __m256i leftBytes = _mm256_setr_epi8(0, z, 1, z, 2, z, 3, z, 8, z, 9, z, 10, z, 11, z,
                                                   0, z, 1, z, 2, z, 3, z, 8, z, 9, z, 10, z, 11, z);
        const __m256i rightBytes =
            _mm256_setr_epi8(4, z, 5, z, 6, z, 7, z, 12, z, 13, z, 14, z, 15, z, 4, z, 5, z, 6, z,
                             7, z, 12, z, 13, z, 14, z, 15, z);
        *left = {_mm256_shuffle_epi8(a, leftBytes), _mm256_shuffle_epi8(b, leftBytes)};
        *right = {_mm256_shuffle_epi8(a, rightBytes), _mm256_shuffle_epi8(b, rightBytes)};
    }

    // The four texels around each of eight pixels when none of them wraps around the texture
    // or meets a clamped edge (at: the offsets of the top left texels; the row below starts at nextRow): each pixel's
    // offset serves both its rows, so it is read from the register once. The pairs are
    // arranged as in rowTexels.
    [[gnu::always_inline]] static inline void blockTexels(const uint32_t* pixels,
                                                          const uint32_t* nextRow, __m256i at,
                                                          simd8::Colour8* t00, simd8::Colour8* t01,
                                                          simd8::Colour8* t10, simd8::Colour8* t11)
    {
        const simd8::LaneStore index = simd8::storeLanes(at);
        const int64_t i0 = index.lane[0], i1 = index.lane[1], i2 = index.lane[2];
        const int64_t i3 = index.lane[3], i4 = index.lane[4], i5 = index.lane[5];
        const int64_t i6 = index.lane[6], i7 = index.lane[7];
        auto pairs = [](const uint32_t* row, int64_t first, int64_t second)
        {
            const __m128d low =
                _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + first)));
            return _mm_castpd_si128(
                _mm_loadh_pd(low, reinterpret_cast<const double*>(row + second)));
        };
        const __m256i a0 = join(pairs(pixels, i0, i1), pairs(pixels, i4, i5));
        const __m256i b0 = join(pairs(pixels, i2, i3), pairs(pixels, i6, i7));
        const __m256i a1 = join(pairs(nextRow, i0, i1), pairs(nextRow, i4, i5));
        const __m256i b1 = join(pairs(nextRow, i2, i3), pairs(nextRow, i6, i7));
        widenPairs(a0, b0, t00, t01);
        widenPairs(a1, b1, t10, t11);
    }

    // One level for all eight pixels, as sampleBilinear with wrapped or clamped addressing.
    [[gnu::always_inline]] inline simd8::Colour8 bilinear(const LevelVectors& l, __m256 u, __m256 v,
                                                          bool tame) const
    {
        const __m256 half = _mm256_set1_ps(0.5f);
        __m256 tu = _mm256_sub_ps(_mm256_mul_ps(u, l.width), half);
        __m256 tv = _mm256_sub_ps(_mm256_mul_ps(v, l.height), half);
        if (tame)
        {
            tu = simd8::tame(tu);
            tv = simd8::tame(tv);
        }
        // Rounded down as floats: the same as floorToInt, since texel positions here lie well
        // within 32 bits (tamed, or modest coordinates).
        const __m256 floorU = _mm256_floor_ps(tu), floorV = _mm256_floor_ps(tv);
        const __m256i x = _mm256_cvttps_epi32(floorU), y = _mm256_cvttps_epi32(floorV);
        const __m256 scale = _mm256_set1_ps(256.0f);
        const __m256i fu = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_sub_ps(tu, floorU), scale));
        const __m256i fv = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_sub_ps(tv, floorV), scale));
        const __m256i one = _mm256_set1_epi32(1);
        const __m256i x0 = address(x, l.maskU, m_clampU);
        const __m256i x1 = address(_mm256_add_epi32(x, one), l.maskU, m_clampU);
        const __m256i y0 = address(y, l.maskV, m_clampV);
        const __m256i y1 = address(_mm256_add_epi32(y, one), l.maskV, m_clampV);
        const __m256i row0 = _mm256_sll_epi32(y0, l.shift);
        const __m256i row1 = _mm256_sll_epi32(y1, l.shift);
        // Lanes whose right texel follows the left, and whose lower row follows the upper.
        const __m256i nextU = _mm256_cmpeq_epi32(x1, _mm256_add_epi32(x0, one));
        const __m256i nextV = _mm256_cmpeq_epi32(y1, _mm256_add_epi32(y0, one));
        const __m256i all = _mm256_set1_epi32(-1);
        simd8::Colour8 t00, t01, t10, t11;
        if (_mm256_testc_si256(_mm256_and_si256(nextU, nextV), all))
            blockTexels(l.pixels, l.nextRow, _mm256_add_epi32(row0, x0), &t00, &t01, &t10, &t11);
        else
        {
            const bool apart = !_mm256_testc_si256(nextU, all);
            rowTexels(l.pixels, row0, x0, x1, apart, &t00, &t01);
            rowTexels(l.pixels, row1, x0, x1, apart, &t10, &t11);
        }
        const simd8::Weights8 wu = simd8::spreadWeights(fu);
        return simd8::lerp(simd8::lerp(t00, t01, wu), simd8::lerp(t10, t11, wu),
                           simd8::spreadWeights(fv));
    }

    simd8::Colour8 sampleEachLane(__m256 u, __m256 v, __m256 lod) const;

    const SamplerConfig* m_sampler;
    float m_width, m_height;
    int32_t m_lastLevel;
    bool m_mipmapped; // linear between levels; else level 0 only
    bool m_alpha;
    bool m_clampU, m_clampV; // clamped addressing across and down; else wrapped
    // Set by fixLevelOfDetail (not cleared on construction: a kernel is built per triangle).
    LevelVectors m_fixed[2]; // the fixed level and the next
    bool m_fixedBlend;       // the fixed level of detail mixes in the next level
    simd8::Weights8 m_fixedWeight;
};

} // namespace sys

ZEZOV_AVX2_END
