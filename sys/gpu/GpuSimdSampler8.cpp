#include "sys/gpu/GpuSimdSampler8.h"

#pragma GCC target("avx2")

namespace sys
{

// The level and weight as sampleTexture chooses them for one level of detail.
void GpuSimdSampler8::fixLevelOfDetail(float lod)
{
    int fixedLevel = 0;
    uint32_t weight = 0;
    if (lod > 0.0f && m_mipmapped)
    {
        const int level = static_cast<int>(lod);
        fixedLevel = level >= m_lastLevel ? m_lastLevel : level;
        if (level < m_lastLevel)
            weight = static_cast<uint32_t>((lod - static_cast<float>(level)) * 256.0f);
    }
    m_fixedBlend = weight != 0;
    m_fixed[0] = levelVectors(fixedLevel);
    if (m_fixedBlend)
        m_fixed[1] = levelVectors(fixedLevel + 1);
    m_fixedWeight = simd8::sameWeight(weight);
}

// Pixels on different levels (where the level of detail crosses a whole number) take the
// scalar sampler, lane by lane.
simd8::Colour8 GpuSimdSampler8::sampleEachLane(__m256 u, __m256 v, __m256 lod) const
{
    alignas(32) float us[8], vs[8], lods[8];
    _mm256_store_ps(us, u);
    _mm256_store_ps(vs, v);
    _mm256_store_ps(lods, lod);
    alignas(32) uint32_t texels[8];
    for (int lane = 0; lane < 8; ++lane)
        texels[lane] = sampleTexture(*m_sampler, us[lane], vs[lane], lods[lane]);
    return simd8::widen(_mm256_load_si256(reinterpret_cast<const __m256i*>(texels)));
}

} // namespace sys
