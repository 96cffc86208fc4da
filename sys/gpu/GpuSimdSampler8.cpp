#include "sys/gpu/GpuSimdSampler8.h"

ZEZOV_AVX2_BEGIN

namespace sys
{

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

ZEZOV_AVX2_END
