#pragma once

#include "sys/gpu/GpuSimd8.h"

// AVX-512 helpers of the specialised pixel functions that shade sixteen pixels at a time: the
// helpers of GpuSimd8.h at twice the width, each computing exactly what they compute for each
// lane. Run only where simd8::hasAvx512 says the processor can.
ZEZOV_AVX512_BEGIN

namespace sys::simd16
{

// Sixteen pixels' colours as 16-bit channels (b, g, r, a), in the order of the 512-bit unpacks
// (which work on each 128-bit quarter): pixels 0, 1, 4, 5, 8, 9, 12 and 13 in `lo`, the others
// in `hi`. Two simd8::Colour8 of pixels 0-7 and 8-15 are its halves.
struct Colour16
{
    __m512i lo, hi;
};

// Per-pixel weights 0..255 spread over the four channels of each pixel, times 128, in the
// order of Colour16.
struct Weights16
{
    __m512i lo, hi;
};

[[gnu::always_inline]] inline Colour16 widen(__m512i packed)
{
    const __m512i zero = _mm512_setzero_si512();
    return {_mm512_unpacklo_epi8(packed, zero), _mm512_unpackhi_epi8(packed, zero)};
}

// Channels above 255 saturate; pixels come back in order.
[[gnu::always_inline]] inline __m512i narrow(const Colour16& c)
{
    return _mm512_packus_epi16(c.lo, c.hi);
}

// The same eight-pixel colour (or weights) in both halves.
[[gnu::always_inline]] inline Colour16 twice(const simd8::Colour8& c)
{
    return {_mm512_broadcast_i64x4(c.lo), _mm512_broadcast_i64x4(c.hi)};
}

[[gnu::always_inline]] inline Weights16 twice(const simd8::Weights8& w)
{
    return {_mm512_broadcast_i64x4(w.lo), _mm512_broadcast_i64x4(w.hi)};
}

// Pixels 0-7 and 8-15 as one.
[[gnu::always_inline]] inline Colour16 join(const simd8::Colour8& low, const simd8::Colour8& high)
{
    return {_mm512_inserti64x4(_mm512_castsi256_si512(low.lo), high.lo, 1),
            _mm512_inserti64x4(_mm512_castsi256_si512(low.hi), high.hi, 1)};
}

// As simd8::spreadWeights: each 32-bit lane's low 16 bits, times 128, copied into its pixel's
// four channels.
[[gnu::always_inline]] inline Weights16 spreadWeights(__m512i weights)
{
    const __m512i scaled = _mm512_slli_epi32(weights, 7);
    const __m512i first =
        _mm512_broadcast_i32x4(_mm_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5));
    const __m512i second = _mm512_broadcast_i32x4(
        _mm_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13));
    return {_mm512_shuffle_epi8(scaled, first), _mm512_shuffle_epi8(scaled, second)};
}

// As simd8::lerp16.
[[gnu::always_inline]] inline __m512i lerp16(__m512i a, __m512i b, __m512i w128)
{
    return _mm512_add_epi16(a,
                            _mm512_mulhi_epi16(_mm512_slli_epi16(_mm512_sub_epi16(b, a), 1), w128));
}

[[gnu::always_inline]] inline Colour16 lerp(const Colour16& a, const Colour16& b,
                                            const Weights16& w)
{
    return {lerp16(a.lo, b.lo, w.lo), lerp16(a.hi, b.hi, w.hi)};
}

// As simd8::modulate16.
[[gnu::always_inline]] inline __m512i modulate16(__m512i a, __m512i b)
{
    const __m512i t = _mm512_add_epi16(_mm512_mullo_epi16(a, b), _mm512_set1_epi16(128));
    return _mm512_mulhi_epu16(t, _mm512_set1_epi16(257));
}

[[gnu::always_inline]] inline Colour16 modulate(const Colour16& a, const Colour16& b)
{
    return {modulate16(a.lo, b.lo), modulate16(a.hi, b.hi)};
}

// The alpha channels of the 32 16-bit channels of a vector (every fourth, from the fourth).
constexpr __mmask32 kAlphaChannels = 0x88888888u;

// The colour channels of `colour` with the alpha channel of `alpha`.
[[gnu::always_inline]] inline Colour16 withAlphaOf(const Colour16& colour, const Colour16& alpha)
{
    return {_mm512_mask_blend_epi16(kAlphaChannels, colour.lo, alpha.lo),
            _mm512_mask_blend_epi16(kAlphaChannels, colour.hi, alpha.hi)};
}

// Each pixel's alpha in all four of its channels.
[[gnu::always_inline]] inline Colour16 spreadAlpha(const Colour16& c)
{
    constexpr int kAlpha = _MM_SHUFFLE(3, 3, 3, 3);
    return {_mm512_shufflehi_epi16(_mm512_shufflelo_epi16(c.lo, kAlpha), kAlpha),
            _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(c.hi, kAlpha), kAlpha)};
}

// As simd8::tame: NaN becomes 0, then the value is clamped to +-1e8.
[[gnu::always_inline]] inline __m512 tame(__m512 f)
{
    const __m512 ordered = _mm512_maskz_mov_ps(_mm512_cmp_ps_mask(f, f, _CMP_ORD_Q), f);
    return _mm512_max_ps(_mm512_min_ps(ordered, _mm512_set1_ps(1.0e8f)), _mm512_set1_ps(-1.0e8f));
}

// As simd8::fastLog2.
[[gnu::always_inline]] inline __m512 fastLog2(__m512 x)
{
    const __m512i bits = _mm512_castps_si512(x);
    const __m512 exponent =
        _mm512_cvtepi32_ps(_mm512_sub_epi32(_mm512_srli_epi32(bits, 23), _mm512_set1_epi32(127)));
    const __m512i mantissa = _mm512_or_si512(_mm512_and_si512(bits, _mm512_set1_epi32(0x007FFFFF)),
                                             _mm512_set1_epi32(0x3F800000));
    const __m512 t = _mm512_sub_ps(_mm512_castsi512_ps(mantissa), _mm512_set1_ps(1.0f));
    const __m512 slope =
        _mm512_sub_ps(_mm512_set1_ps(1.3465553f), _mm512_mul_ps(_mm512_set1_ps(0.3465553f), t));
    return _mm512_add_ps(exponent, _mm512_mul_ps(t, slope));
}

// The sixteen lanes of v in memory, to be read one by one (see simd8::LaneStore).
struct LaneStore
{
    alignas(64) int32_t lane[16];
};

[[gnu::always_inline]] inline LaneStore storeLanes(__m512i v)
{
    LaneStore s;
    _mm512_store_si512(s.lane, v);
    asm("" : "+m"(s));
    return s;
}

} // namespace sys::simd16

ZEZOV_AVX512_END
