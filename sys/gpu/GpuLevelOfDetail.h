#pragma once

#include "sys/gpu/GpuPixelPipeline.h"
#include "sys/gpu/GpuSampler.h"
#include "sys/gpu/GpuSimd.h"

#include <xmmintrin.h>

// Levels of detail of a set-up triangle's texture stages, from the derivatives of its texture
// coordinates (the attribute planes of its SpanSetup) at its corners. The rasteriser gives a
// triangle one level per stage where it hardly changes over the triangle.
namespace sys::raster
{

// The level of detail of a texture stage at a vertex, from the derivatives of its texture
// coordinates there.
inline float vertexLevelOfDetail(const SpanSetup& s, float width, float height, int set,
                                 const float uv[2], float w)
{
    const int ku = kAttrU0 + 2 * set, kv = ku + 1;
    return levelOfDetail(width, height, (s.dadx[ku] - uv[0] * s.dqdx) * w,
                         (s.dadx[kv] - uv[1] * s.dqdx) * w, (s.dady[ku] - uv[0] * s.dqdy) * w,
                         (s.dady[kv] - uv[1] * s.dqdy) * w);
}

// vertexLevelOfDetail at the three corners at once (a lane each, by the same operations; the
// choice between the logarithm, 0 and 100 by masks).
inline void cornerLevelsOfDetail(const SpanSetup& s, float texWidth, float texHeight, int set,
                                 const float* const uv[3], const float w3[3], float lod[3])
{
    const int ku = kAttrU0 + 2 * set, kv = ku + 1;
    const __m128 u = _mm_setr_ps(uv[0][0], uv[1][0], uv[2][0], uv[0][0]);
    const __m128 v = _mm_setr_ps(uv[0][1], uv[1][1], uv[2][1], uv[0][1]);
    const __m128 w = _mm_setr_ps(w3[0], w3[1], w3[2], w3[0]);
    const __m128 dqdx = _mm_set1_ps(s.dqdx), dqdy = _mm_set1_ps(s.dqdy);
    auto derivative = [&](float da, __m128 coordinate, __m128 dq)
    { return _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(da), _mm_mul_ps(coordinate, dq)), w); };
    auto scaledSquare = [](__m128 d, __m128 size)
    { return _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(d, d), size), size); };
    const __m128 width = _mm_set1_ps(texWidth), height = _mm_set1_ps(texHeight);
    const __m128 x = _mm_add_ps(scaledSquare(derivative(s.dadx[ku], u, dqdx), width),
                                scaledSquare(derivative(s.dadx[kv], v, dqdx), height));
    const __m128 y = _mm_add_ps(scaledSquare(derivative(s.dady[ku], u, dqdy), width),
                                scaledSquare(derivative(s.dady[kv], v, dqdy), height));
    const __m128 rho2 = _mm_max_ps(x, y); // x > y ? x : y, NaN included
    const __m128 huge = _mm_cmpgt_ps(rho2, _mm_set1_ps(1.0e30f));
    const __m128 valid = _mm_andnot_ps(huge, _mm_cmpge_ps(rho2, _mm_set1_ps(1.0e-30f)));
    const __m128 logarithm = _mm_mul_ps(_mm_set1_ps(0.5f), simd::fastLog2(rho2));
    alignas(16) float lanes[4];
    _mm_store_ps(lanes,
                 _mm_or_ps(_mm_and_ps(valid, logarithm), _mm_and_ps(huge, _mm_set1_ps(100.0f))));
    lod[0] = lanes[0];
    lod[1] = lanes[1];
    lod[2] = lanes[2];
}

} // namespace sys::raster
