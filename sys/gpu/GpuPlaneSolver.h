#pragma once

#include <cstdint>

#include <emmintrin.h>

namespace sys
{

// Solves a triangle's attribute planes two at a time in double precision, by the same
// operations in the same order as one at a time: value = a0, d/dx and d/dy from the differences
// to the other corners. Made from the corners' snapped positions.
struct GpuPlaneSolver
{
    __m128d x1, y1, x2, y2, inv;

    GpuPlaneSolver(const int64_t sx[3], const int64_t sy[3], int64_t sub)
    {
        const double dx1 = static_cast<double>(sx[1] - sx[0]) / sub;
        const double dy1 = static_cast<double>(sy[1] - sy[0]) / sub;
        const double dx2 = static_cast<double>(sx[2] - sx[0]) / sub;
        const double dy2 = static_cast<double>(sy[2] - sy[0]) / sub;
        x1 = _mm_set1_pd(dx1);
        y1 = _mm_set1_pd(dy1);
        x2 = _mm_set1_pd(dx2);
        y2 = _mm_set1_pd(dy2);
        inv = _mm_set1_pd(1.0 / (dx1 * dy2 - dx2 * dy1));
    }

    // corners[k]: the two planes' values at corner k (the first plane in the low lane). Their
    // d/dx and d/dy rounded to float, in the low two lanes of *ddx and *ddy.
    void solve(const __m128d corners[3], __m128* ddx, __m128* ddy) const
    {
        const __m128d a0 = corners[0];
        const __m128d d1 = _mm_sub_pd(corners[1], a0);
        const __m128d d2 = _mm_sub_pd(corners[2], a0);
        const __m128d dx = _mm_mul_pd(_mm_sub_pd(_mm_mul_pd(d1, y2), _mm_mul_pd(d2, y1)), inv);
        const __m128d dy = _mm_mul_pd(_mm_sub_pd(_mm_mul_pd(d2, x1), _mm_mul_pd(d1, x2)), inv);
        *ddx = _mm_cvtpd_ps(dx);
        *ddy = _mm_cvtpd_ps(dy);
    }
};

} // namespace sys
