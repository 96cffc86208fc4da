#include "sys/gpu/GpuVertexProgram.h"

#include <cmath>
#include <cstring>

#include <xmmintrin.h>

namespace sys
{

// The four columns at once, each summed in the same order as one at a time.
void transformPoint(const float p[3], const float m[16], float out[4])
{
    const __m128 x = _mm_mul_ps(_mm_set1_ps(p[0]), _mm_loadu_ps(m));
    const __m128 xy = _mm_add_ps(x, _mm_mul_ps(_mm_set1_ps(p[1]), _mm_loadu_ps(m + 4)));
    const __m128 xyz = _mm_add_ps(xy, _mm_mul_ps(_mm_set1_ps(p[2]), _mm_loadu_ps(m + 8)));
    _mm_storeu_ps(out, _mm_add_ps(xyz, _mm_loadu_ps(m + 12)));
}

void unpackColour(uint32_t argb, float out[4])
{
    constexpr float kScale = 1.0f / 255.0f;
    out[0] = static_cast<float>((argb >> 16) & 0xFF) * kScale;
    out[1] = static_cast<float>((argb >> 8) & 0xFF) * kScale;
    out[2] = static_cast<float>(argb & 0xFF) * kScale;
    out[3] = static_cast<float>(argb >> 24) * kScale;
}

float saturate(float value)
{
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

void applyTextureTransform(const float t[8], const float in[2], float out[2])
{
    out[0] = in[0] * t[0] + in[1] * t[1] + t[3];
    out[1] = in[0] * t[4] + in[1] * t[5] + t[7];
}

float planeFog(const float plane[4], float oneOverDistance, const float point[3])
{
    const float distance =
        point[0] * plane[0] + point[1] * plane[1] + point[2] * plane[2] + plane[3];
    return saturate(distance * oneOverDistance);
}

void skinPoint(const float b[12], const float p[3], float out[3])
{
    for (int c = 0; c < 3; ++c)
        out[c] = p[0] * b[c * 4] + p[1] * b[c * 4 + 1] + p[2] * b[c * 4 + 2] + b[c * 4 + 3];
}

void skinVector(const float b[12], const float n[3], float out[3])
{
    for (int c = 0; c < 3; ++c)
        out[c] = n[0] * b[c * 4] + n[1] * b[c * 4 + 1] + n[2] * b[c * 4 + 2];
}

void blendPoint(const float* palette, uint32_t boneCount, const uint8_t indices[4],
                const float weights[4], const float p[3], bool vector, float out[3])
{
    out[0] = out[1] = out[2] = 0.0f;
    for (int k = 0; k < 4; ++k)
    {
        if (indices[k] >= boneCount || weights[k] == 0.0f)
            continue;
        float s[3];
        if (vector)
            skinVector(palette + indices[k] * 12, p, s);
        else
            skinPoint(palette + indices[k] * 12, p, s);
        for (int c = 0; c < 3; ++c)
            out[c] += s[c] * weights[k];
    }
}

void normalise(float v[3])
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 0.0f)
        for (int c = 0; c < 3; ++c)
            v[c] /= length;
}

} // namespace sys
