#pragma once

#include "sys/gpu/GpuVertexProgram.h"

#include <cstdint>

#include <emmintrin.h>
#include <xmmintrin.h>

// The clip planes of the rasteriser: the depth range, a guard band around the viewport in x and
// y, and a least w. Triangles wholly inside are drawn as they are, those crossing a plane are
// clipped to it (as are lines), and those wholly outside one are dropped.
namespace sys::raster
{

// Clip-space x and y may reach this many times w before a triangle is clipped; beyond, screen
// positions could leave the range the fixed-point edge functions hold.
constexpr float kGuardBand = 4.0f;
constexpr float kMinW = 1.0e-6f;
constexpr int kPlaneCount = 7;
// A triangle clipped by every plane: each adds at most one corner.
constexpr int kMaxPolygon = 3 + kPlaneCount;
// The bits of insidePlaneBits for a vertex inside every plane.
constexpr uint32_t kAllPlanes = (1u << kPlaneCount) - 1;

// Distance of a vertex to clip plane `plane` (0 to kPlaneCount - 1), inside where >= 0.
inline float planeDistance(const GpuVertexOut& v, int plane)
{
    const float* p = v.position;
    switch (plane)
    {
    case 0:
        return p[2];
    case 1:
        return p[3] - p[2];
    case 2:
        return p[0] + kGuardBand * p[3];
    case 3:
        return kGuardBand * p[3] - p[0];
    case 4:
        return p[1] + kGuardBand * p[3];
    case 5:
        return kGuardBand * p[3] - p[1];
    default:
        return p[3] - kMinW;
    }
}

// Where a triangle lies against the clip planes of planeDistance, by the same sums: inside all
// of them, wholly outside one (NaN counts as outside), or crossing.
enum class ClipSide
{
    inside,
    outside,
    crossing
};

// The clip planes of planeDistance, by the same sums, for four vertices at once (x, y, z and w
// of each in its lane): in each lane, bit p set where that vertex lies inside plane p.
[[gnu::always_inline]] inline __m128i insidePlaneBits(__m128 x, __m128 y, __m128 z, __m128 w)
{
    const __m128 zero = _mm_setzero_ps();
    const __m128 band = _mm_mul_ps(_mm_set1_ps(kGuardBand), w);
    auto bit = [&](__m128 distance, int plane) {
        return _mm_and_ps(_mm_cmpge_ps(distance, zero),
                          _mm_castsi128_ps(_mm_set1_epi32(1 << plane)));
    };
    const __m128 bits =
        _mm_or_ps(_mm_or_ps(_mm_or_ps(bit(z, 0), bit(_mm_sub_ps(w, z), 1)),
                            _mm_or_ps(bit(_mm_add_ps(x, band), 2), bit(_mm_sub_ps(band, x), 3))),
                  _mm_or_ps(_mm_or_ps(bit(_mm_add_ps(y, band), 4), bit(_mm_sub_ps(band, y), 5)),
                            bit(_mm_sub_ps(w, _mm_set1_ps(kMinW)), 6)));
    return _mm_castps_si128(bits);
}

inline ClipSide clipSide(const GpuVertexOut& a, const GpuVertexOut& b, const GpuVertexOut& c)
{
    // One lane per corner (the fourth repeats the third): x, y, z and w of each.
    __m128 x = _mm_loadu_ps(a.position), y = _mm_loadu_ps(b.position);
    __m128 z = _mm_loadu_ps(c.position), w = z;
    _MM_TRANSPOSE4_PS(x, y, z, w);
    // insidePlaneBits' tests, narrowed to a byte per lane and plane: bits 4p .. 4p + 3 hold
    // plane p's lanes (the eighth plane repeats the seventh).
    const __m128 zero = _mm_setzero_ps();
    const __m128 band = _mm_mul_ps(_mm_set1_ps(kGuardBand), w);
    auto inside = [&](__m128 distance) { return _mm_castps_si128(_mm_cmpge_ps(distance, zero)); };
    const __m128i plane6 = inside(_mm_sub_ps(w, _mm_set1_ps(kMinW)));
    const __m128i first =
        _mm_packs_epi16(_mm_packs_epi32(inside(z), inside(_mm_sub_ps(w, z))),
                        _mm_packs_epi32(inside(_mm_add_ps(x, band)), inside(_mm_sub_ps(band, x))));
    const __m128i second =
        _mm_packs_epi16(_mm_packs_epi32(inside(_mm_add_ps(y, band)), inside(_mm_sub_ps(band, y))),
                        _mm_packs_epi32(plane6, plane6));
    const uint32_t lanes = static_cast<uint32_t>(_mm_movemask_epi8(first)) |
                           static_cast<uint32_t>(_mm_movemask_epi8(second)) << 16;
    // A plane none of the corners lies inside: a nibble of zeros.
    constexpr uint32_t kNibbles = 0x11111111u;
    if (((lanes | lanes >> 1 | lanes >> 2 | lanes >> 3) & kNibbles) != kNibbles)
        return ClipSide::outside;
    return lanes == 0xFFFFFFFFu ? ClipSide::inside : ClipSide::crossing;
}

// The vertex a fraction t of the way from a to b, every value interpolated.
inline void lerpVertex(const GpuVertexOut& a, const GpuVertexOut& b, float t, GpuVertexOut* out)
{
    const float* fa = reinterpret_cast<const float*>(&a);
    const float* fb = reinterpret_cast<const float*>(&b);
    float* fo = reinterpret_cast<float*>(out);
    constexpr int kFloats = sizeof(GpuVertexOut) / sizeof(float);
    static_assert(sizeof(GpuVertexOut) == kFloats * sizeof(float), "vertex of floats only");
    for (int i = 0; i < kFloats; ++i)
        fo[i] = fa[i] + (fb[i] - fa[i]) * t;
}

} // namespace sys::raster
