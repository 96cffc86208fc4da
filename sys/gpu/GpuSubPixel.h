#pragma once

#include <cstdint>

#include <emmintrin.h>

// Fixed-point screen positions of the rasteriser: vertices snapped to 1/256 of a pixel, and the
// integer helpers its set-up works with. Shared by the general rasteriser and the flat fill,
// so that both snap alike and meet the same pixels.
namespace sys::raster
{

// Sub-pixel precision of the snapped vertex positions.
constexpr int kSubBits = 8;
constexpr int64_t kSub = 1 << kSubBits;

// Rounded to the nearest sub-pixel (ties to even, as llrint in the default rounding mode);
// the SSE2 conversion saves a library call per coordinate.
inline int64_t snap(float f)
{
    return _mm_cvtsd_si64(_mm_set_sd(static_cast<double>(f) * kSub));
}

// floor(n / d) for d > 0.
inline int64_t floorDiv(int64_t n, int64_t d)
{
    return n / d - (n % d < 0 ? 1 : 0);
}

// Whole pixels of a sub-pixel position, rounded down (an arithmetic shift) and up.
inline int64_t floorPixel(int64_t sub)
{
    return sub >> kSubBits;
}

inline int64_t ceilPixel(int64_t sub)
{
    return -floorPixel(-sub);
}

// The least and the most of three sub-pixel positions, by arithmetic rather than branches: the
// corners of a triangle come in any order, so a branch on which is least goes wrong half the
// time. Positions lie far within 2^62, so their differences do not overflow.
[[gnu::always_inline]] inline int64_t lesser(int64_t a, int64_t b)
{
    const int64_t d = b - a;
    return a + (d & (d >> 63));
}

[[gnu::always_inline]] inline int64_t greater(int64_t a, int64_t b)
{
    const int64_t d = b - a;
    return b - (d & (d >> 63));
}

[[gnu::always_inline]] inline int64_t least(const int64_t v[3])
{
    return lesser(lesser(v[0], v[1]), v[2]);
}

[[gnu::always_inline]] inline int64_t most(const int64_t v[3])
{
    return greater(greater(v[0], v[1]), v[2]);
}

} // namespace sys::raster
