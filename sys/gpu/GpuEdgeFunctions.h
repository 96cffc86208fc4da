#pragma once

#include "sys/gpu/GpuEdgeBound.h"
#include "sys/gpu/GpuPixelPipeline.h"
#include "sys/gpu/GpuSubPixel.h"

#include <cstddef>
#include <cstdint>

#include <emmintrin.h>

// The edges of a set-up triangle, from its corners snapped to sub-pixels (clockwise on screen;
// edge e runs from corner e to corner e + 1). A pixel centre is inside where it lies inside all
// three edges, by the top-left rule: pixels exactly on a left or a top edge belong to the
// triangle, so that triangles sharing an edge draw each pixel once.
namespace sys::raster
{

// Top-left rule: 1 for an edge whose pixels exactly on it belong to the triangle.
inline int64_t topLeftBias(int64_t dx, int64_t dy)
{
    return (dy < 0 || (dy == 0 && dx > 0)) ? 1 : 0;
}

// The edges as per-row pixel bounds from row `top` down, for a triangle walked span by span.
inline void setEdgeBounds(const int64_t sx[3], const int64_t sy[3], int64_t top,
                          GpuEdgeBound edges[3])
{
    for (int e = 0; e < 3; ++e)
    {
        const int n = (e + 1) % 3;
        const int64_t dx = sx[n] - sx[e], dy = sy[n] - sy[e];
        GpuEdgeBound& edge = edges[e];
        // Inside: k - dy x 256 x px > 0 with k below, growing by dx x 256 a row.
        const int64_t k = dx * (top * kSub - sy[e]) + dy * sx[e] + topLeftBias(dx, dy);
        edge.kind = dy < 0 ? -1 : (dy > 0 ? 1 : 0);
        if (edge.kind < 0)
            edge.start(-k, -dx * kSub, -dy * kSub);
        else if (edge.kind > 0)
            edge.start(k - 1, dx * kSub, dy * kSub);
        else
            edge.start(k, dx * kSub, 1);
    }
}

// The same rule as setEdgeBounds, as values to step, for a triangle drawn whole: inside is
// k - dy x 256 x px > 0, that is k - 1 - dy x 256 x px >= 0. The three edges side by side:
// relative to (left, top) the corners of a triangle within kEdgeFunctionSpan pixels lie within
// 2^14 sub-pixels each way (left and top are pixels of its box), as do the edges' dx and dy, so
// that each k, dy x x - dx x y, is one multiply-add of 16-bit pairs, exact in 32 bits.
inline void setEdgeFunctions(const int64_t sx[3], const int64_t sy[3], int64_t left, int64_t top,
                             EdgeFunctions* functions)
{
    static_assert(offsetof(EdgeFunctions, stepX) == offsetof(EdgeFunctions, value) + 12 &&
                      offsetof(EdgeFunctions, stepY) == offsetof(EdgeFunctions, stepX) + 12,
                  "edge values and steps follow one another");
    static_assert(kEdgeFunctionSpan * kSub < (1 << 15), "corners and steps in 16 bits");
    EdgeFunctions& f = *functions;
    f.originX = static_cast<int32_t>(left);
    f.originY = static_cast<int32_t>(top);
    const int64_t ox = left * kSub, oy = top * kSub;
    // Lane e: corner e (the fourth lane repeats the first); edge e runs to corner e + 1.
    const __m128i x =
        _mm_setr_epi32(static_cast<int32_t>(sx[0] - ox), static_cast<int32_t>(sx[1] - ox),
                       static_cast<int32_t>(sx[2] - ox), static_cast<int32_t>(sx[0] - ox));
    const __m128i y =
        _mm_setr_epi32(static_cast<int32_t>(sy[0] - oy), static_cast<int32_t>(sy[1] - oy),
                       static_cast<int32_t>(sy[2] - oy), static_cast<int32_t>(sy[0] - oy));
    const __m128i dx = _mm_sub_epi32(_mm_shuffle_epi32(x, _MM_SHUFFLE(0, 0, 2, 1)), x);
    const __m128i dy = _mm_sub_epi32(_mm_shuffle_epi32(y, _MM_SHUFFLE(0, 0, 2, 1)), y);
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_set1_epi32(0xFFFF);
    // Words (x, y) times words (dy, -dx), summed.
    const __m128i corner = _mm_or_si128(_mm_and_si128(x, low), _mm_slli_epi32(y, 16));
    const __m128i normal =
        _mm_or_si128(_mm_and_si128(dy, low), _mm_slli_epi32(_mm_sub_epi32(zero, dx), 16));
    const __m128i k = _mm_madd_epi16(corner, normal);
    // -1 on the edges the top-left rule gives their pixels to (topLeftBias 1).
    const __m128i topLeft =
        _mm_or_si128(_mm_cmpgt_epi32(zero, dy),
                     _mm_and_si128(_mm_cmpeq_epi32(dy, zero), _mm_cmpgt_epi32(dx, zero)));
    const __m128i value = _mm_sub_epi32(_mm_sub_epi32(k, topLeft), _mm_set1_epi32(1));
    const __m128i stepY = _mm_slli_epi32(dx, kSubBits);
    // Four lanes each: the fourth lands on the next array's first, written after.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(f.value), value);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(f.stepX),
                     _mm_slli_epi32(_mm_sub_epi32(zero, dy), kSubBits));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(f.stepY), stepY);
    f.stepY[2] = _mm_cvtsi128_si32(_mm_shuffle_epi32(stepY, _MM_SHUFFLE(3, 3, 3, 2)));
}

} // namespace sys::raster
