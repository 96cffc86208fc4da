#pragma once

#include <cstdint>

#include <emmintrin.h>

// SSE2 helpers of the specialised pixel functions, which shade four pixels at a time. Each one
// computes exactly what the scalar pixel path computes for each lane (same operations in the
// same order, the same integer rounding), so that both paths draw the same frames.
namespace sys::simd
{

// Four pixels' colours as 16-bit channels (b, g, r, a): pixels 0 and 1 in `lo`, 2 and 3 in `hi`.
struct Colour4
{
    __m128i lo, hi;
};

// Per-pixel weights 0..255 spread over the four channels of each pixel, times 128 (see lerp16).
struct Weights4
{
    __m128i lo, hi;
};

[[gnu::always_inline]] inline Colour4 widen(__m128i packed)
{
    const __m128i zero = _mm_setzero_si128();
    return {_mm_unpacklo_epi8(packed, zero), _mm_unpackhi_epi8(packed, zero)};
}

// Channels above 255 saturate, as the scalar path clamps them.
[[gnu::always_inline]] inline __m128i narrow(const Colour4& c)
{
    return _mm_packus_epi16(c.lo, c.hi);
}

[[gnu::always_inline]] inline Colour4 broadcast(uint32_t colour)
{
    return widen(_mm_set1_epi32(static_cast<int>(colour)));
}

// weights: four 32-bit lanes of 0..255, one per pixel.
[[gnu::always_inline]] inline Weights4 spreadWeights(__m128i weights)
{
    const __m128i words = _mm_packs_epi32(weights, weights); // w0 w1 w2 w3 w0 w1 w2 w3
    const __m128i pairs = _mm_slli_epi16(_mm_unpacklo_epi16(words, words), 7); // w0 w0 w1 ...
    return {_mm_unpacklo_epi32(pairs, pairs), _mm_unpackhi_epi32(pairs, pairs)};
}

// One weight 0..255 for every pixel.
[[gnu::always_inline]] inline Weights4 sameWeight(uint32_t weight)
{
    const __m128i w = _mm_set1_epi16(static_cast<short>(weight << 7));
    return {w, w};
}

// (a x (256 - w) + b x w) >> 8 per channel, as lerpColour, for a and b at most 255: that is
// a + floor((b - a) x w / 256), here the high half of 2 (b - a) x 128 w.
[[gnu::always_inline]] inline __m128i lerp16(__m128i a, __m128i b, __m128i w128)
{
    return _mm_add_epi16(a, _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(b, a), 1), w128));
}

[[gnu::always_inline]] inline Colour4 lerp(const Colour4& a, const Colour4& b, const Weights4& w)
{
    return {lerp16(a.lo, b.lo, w.lo), lerp16(a.hi, b.hi, w.hi)};
}

// Rounded a x b / 255 per channel, as modulateColour.
[[gnu::always_inline]] inline __m128i modulate16(__m128i a, __m128i b)
{
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

[[gnu::always_inline]] inline Colour4 modulate(const Colour4& a, const Colour4& b)
{
    return {modulate16(a.lo, b.lo), modulate16(a.hi, b.hi)};
}

// The colour channels of `colour` with the alpha channel of `alpha`.
[[gnu::always_inline]] inline Colour4 withAlphaOf(const Colour4& colour, const Colour4& alpha)
{
    const __m128i mask = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    return {_mm_or_si128(_mm_andnot_si128(mask, colour.lo), _mm_and_si128(mask, alpha.lo)),
            _mm_or_si128(_mm_andnot_si128(mask, colour.hi), _mm_and_si128(mask, alpha.hi))};
}

// Each pixel's alpha in all four of its channels.
[[gnu::always_inline]] inline Colour4 spreadAlpha(const Colour4& c)
{
    constexpr int kAlpha = _MM_SHUFFLE(3, 3, 3, 3);
    return {_mm_shufflehi_epi16(_mm_shufflelo_epi16(c.lo, kAlpha), kAlpha),
            _mm_shufflehi_epi16(_mm_shufflelo_epi16(c.hi, kAlpha), kAlpha)};
}

// floor(f) for |f| below 2^31, as the scalar truncate-and-correct.
[[gnu::always_inline]] inline __m128i floorToInt(__m128 f)
{
    const __m128i truncated = _mm_cvttps_epi32(f);
    const __m128 above = _mm_cmpgt_ps(_mm_cvtepi32_ps(truncated), f);
    return _mm_add_epi32(truncated, _mm_castps_si128(above));
}

// Huge texture coordinates are held to +-1e8 and NaN reads 0, so that they convert to int.
[[gnu::always_inline]] inline __m128 tame(__m128 f)
{
    const __m128 ordered = _mm_and_ps(f, _mm_cmpord_ps(f, f));
    return _mm_max_ps(_mm_min_ps(ordered, _mm_set1_ps(1.0e8f)), _mm_set1_ps(-1.0e8f));
}

// log2 as fastLog2, for positive normal numbers.
[[gnu::always_inline]] inline __m128 fastLog2(__m128 x)
{
    const __m128i bits = _mm_castps_si128(x);
    const __m128 exponent =
        _mm_cvtepi32_ps(_mm_sub_epi32(_mm_srli_epi32(bits, 23), _mm_set1_epi32(127)));
    const __m128i mantissa =
        _mm_or_si128(_mm_and_si128(bits, _mm_set1_epi32(0x007FFFFF)), _mm_set1_epi32(0x3F800000));
    const __m128 t = _mm_sub_ps(_mm_castsi128_ps(mantissa), _mm_set1_ps(1.0f));
    const __m128 slope =
        _mm_sub_ps(_mm_set1_ps(1.3465553f), _mm_mul_ps(_mm_set1_ps(0.3465553f), t));
    return _mm_add_ps(exponent, _mm_mul_ps(t, slope));
}

// Four 32-bit values from `base` at four indices.
[[gnu::always_inline]] inline __m128i gather(const uint32_t* base, __m128i index)
{
    alignas(16) uint32_t i[4]; // unsigned: no sign extension before addressing
    _mm_store_si128(reinterpret_cast<__m128i*>(i), index);
    return _mm_set_epi32(static_cast<int>(base[i[3]]), static_cast<int>(base[i[2]]),
                         static_cast<int>(base[i[1]]), static_cast<int>(base[i[0]]));
}

} // namespace sys::simd
