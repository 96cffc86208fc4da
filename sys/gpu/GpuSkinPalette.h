#pragma once

#include <cstdint>

#include <emmintrin.h>

namespace sys
{

// A palette of bone rows (three float4 rows per bone, the first three columns of each skin
// matrix, as the skinned programs take them) turned on its side once per draw, so that a
// point is skinned by whole-vector sums: each lane is one output coordinate, summed in the
// same order as skinPoint and blendPoint sum it, so the results match them bit for bit.
class GpuSkinPalette
{
public:
    static constexpr uint32_t kMaxBones = 12;

    // Copies `boneCount` bones (at most kMaxBones) of `rows`; slots past them add nothing.
    void prepare(const float* rows, uint32_t boneCount);
    uint32_t boneCount() const { return m_boneCount; }
    // A slot's four columns (the weights of x, y and z and the translation), as point sums them.
    const __m128* columns(uint32_t bone) const { return m_columns[bone]; }

    // p x bone (translation included), lanes x, y, z and 0.
    __m128 point(uint32_t bone, const float p[3]) const
    {
        const __m128* c = m_columns[bone];
        const __m128 xy = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(p[0]), c[0]),
                                     _mm_mul_ps(_mm_set1_ps(p[1]), c[1]));
        return _mm_add_ps(_mm_add_ps(xy, _mm_mul_ps(_mm_set1_ps(p[2]), c[2])), c[3]);
    }
    // n x bone, rotation only.
    __m128 vector(uint32_t bone, const float n[3]) const
    {
        const __m128* c = m_columns[bone];
        const __m128 xy = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(n[0]), c[0]),
                                     _mm_mul_ps(_mm_set1_ps(n[1]), c[1]));
        return _mm_add_ps(xy, _mm_mul_ps(_mm_set1_ps(n[2]), c[2]));
    }
    // The weighted sums over four influences of the point and the vector; influences of
    // weight 0 or past the palette add nothing.
    void blend(const uint8_t indices[4], const float weights[4], const float p[3],
               const float n[3], __m128* point, __m128* vector) const
    {
        __m128 sumP = _mm_setzero_ps(), sumN = _mm_setzero_ps();
        for (int k = 0; k < 4; ++k)
        {
            if (indices[k] >= m_boneCount || weights[k] == 0.0f)
                continue;
            const __m128 w = _mm_set1_ps(weights[k]);
            sumP = _mm_add_ps(sumP, _mm_mul_ps(this->point(indices[k], p), w));
            sumN = _mm_add_ps(sumN, _mm_mul_ps(this->vector(indices[k], n), w));
        }
        *point = sumP;
        *vector = sumN;
    }
    // The point alone.
    __m128 blendPoint(const uint8_t indices[4], const float weights[4], const float p[3]) const
    {
        __m128 sum = _mm_setzero_ps();
        for (int k = 0; k < 4; ++k)
            if (indices[k] < m_boneCount && weights[k] != 0.0f)
                sum = _mm_add_ps(sum, _mm_mul_ps(point(indices[k], p), _mm_set1_ps(weights[k])));
        return sum;
    }

private:
    // Per bone, the weights of x, y and z and the translation, each across the three output
    // coordinates.
    __m128 m_columns[kMaxBones][4];
    uint32_t m_boneCount = 0;
};

} // namespace sys
