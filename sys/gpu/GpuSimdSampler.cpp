/*
 * Holds the parts of the sampler that are not inlined: the test a texture must pass first, the
 * setup sampleFixed reads, and the scalar fallback for sample.
 */
#include "sys/gpu/GpuSimdSampler.h"

namespace sys
{

bool GpuSimdSampler::canSampleFourAtOnce(const SamplerConfig& s)
{
    const auto wrapOrClamp = [](TextureAddress a)
    { return a == TextureAddress::wrap || a == TextureAddress::clamp; };
    if (!s.present || s.levelCount < 1 || !wrapOrClamp(s.addressU) || !wrapOrClamp(s.addressV) ||
        s.minFilter != TextureFilter::linear ||
        s.magFilter != TextureFilter::linear ||
        (s.mipFilter != TextureFilter::none && s.mipFilter != TextureFilter::linear))
        return false;
    // Row offsets are made by shifting with widthShift and wrapping masks with size - 1, so every
    // level must be a power of two.
    for (int i = 0; i < s.levelCount; ++i)
        if (s.levels[i].widthShift < 0 || s.levels[i].heightShift < 0)
            return false;
    return true;
}

void GpuSimdSampler::fixLevelOfDetail(float lod)
{
    const FixedLevel fixed = chooseFixedLevel(lod, m_mipmapped, m_lastLevel);
    m_fixedBlend = fixed.weight != 0;
    m_fixed[0] = levelVectors(fixed.level);
    // A nonzero weight implies level < m_lastLevel, so level + 1 exists: with last level 3, lod
    // 1.25 gives level 1, weight 64; lod 3.5 gives level 3, weight 0.
    if (m_fixedBlend)
        m_fixed[1] = levelVectors(fixed.level + 1);
    m_fixedWeight = simd::sameWeight(fixed.weight);
}

// Pixels on different levels (where the level of detail crosses a whole number) take the
// scalar sampler, lane by lane.
simd::Colour4 GpuSimdSampler::sampleEachLane(__m128 u, __m128 v, __m128 lod) const
{
    // The aligned stores and load below need 16-byte alignment.
    alignas(16) float us[4], vs[4], lods[4];
    _mm_store_ps(us, u);
    _mm_store_ps(vs, v);
    _mm_store_ps(lods, lod);
    alignas(16) uint32_t texels[4];
    for (int lane = 0; lane < 4; ++lane)
        texels[lane] = sampleTexture(*m_sampler, us[lane], vs[lane], lods[lane]);
    return simd::widen(_mm_load_si128(reinterpret_cast<const __m128i*>(texels)));
}

} // namespace sys
