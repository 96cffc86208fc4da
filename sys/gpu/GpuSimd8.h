#pragma once

#include <cstdint>

#include <immintrin.h>

// Code between ZEZOV_AVX2_BEGIN and ZEZOV_AVX2_END is compiled for AVX2 whatever the build's
// target, and may run only where the processor has it.
#if defined(__clang__)
#define ZEZOV_AVX2_BEGIN                                                                           \
    _Pragma("clang attribute push(__attribute__((target(\"avx2\"))), apply_to = function)")
#define ZEZOV_AVX2_END _Pragma("clang attribute pop")
#else
#define ZEZOV_AVX2_BEGIN _Pragma("GCC push_options") _Pragma("GCC target(\"avx2\")")
#define ZEZOV_AVX2_END _Pragma("GCC pop_options")
#endif

// Code between ZEZOV_AVX512_BEGIN and ZEZOV_AVX512_END is compiled for AVX-512 (the foundation,
// byte and word, double and quad word, and 128/256-bit forms) and may run only where
// simd8::hasAvx512 says the processor has all four.
#if defined(__clang__)
// _Pragma takes one string literal: the pragma is written as tokens and made one string, so
// that the target list may be split over lines.
#define ZEZOV_PRAGMA(text) _Pragma(#text)
#define ZEZOV_AVX512_BEGIN                                                                         \
    ZEZOV_PRAGMA(clang attribute push(__attribute__((target("avx2,avx512f,avx512bw,"             \
                                                            "avx512dq,avx512vl"))),                \
                                      apply_to = function))
#define ZEZOV_AVX512_END _Pragma("clang attribute pop")
#else
// GCC 12's 512-bit intrinsics pass an "undefined" vector as the unused merge operand, which it
// then reports as used uninitialized where they are inlined: not a fault of the code here.
#define ZEZOV_AVX512_BEGIN                                                                         \
    _Pragma("GCC push_options") _Pragma("GCC target(\"avx2,avx512f,avx512bw,avx512dq,avx512vl\")") \
        _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wuninitialized\"")     \
            _Pragma("GCC diagnostic ignored \"-Wmaybe-uninitialized\"")
#define ZEZOV_AVX512_END _Pragma("GCC diagnostic pop") _Pragma("GCC pop_options")
#endif

// AVX2 helpers of the specialised pixel functions that shade eight pixels at a time: the
// helpers of GpuSimd.h at twice the width, each computing exactly what the scalar pixel path
// computes for each lane (see selectKernelFunctions for where they run).
ZEZOV_AVX2_BEGIN

namespace sys::simd8
{

// Eight pixels' colours as 16-bit channels (b, g, r, a), in the order of the 256-bit unpacks:
// pixels 0, 1, 4 and 5 in `lo`, 2, 3, 6 and 7 in `hi`.
struct Colour8
{
    __m256i lo, hi;
};

// Per-pixel weights 0..255 spread over the four channels of each pixel, times 128 (see lerp16),
// in the order of Colour8.
struct Weights8
{
    __m256i lo, hi;
};

[[gnu::always_inline]] inline Colour8 widen(__m256i packed)
{
    const __m256i zero = _mm256_setzero_si256();
    return {_mm256_unpacklo_epi8(packed, zero), _mm256_unpackhi_epi8(packed, zero)};
}

// Channels above 255 saturate, as the scalar path clamps them; pixels come back in order.
[[gnu::always_inline]] inline __m256i narrow(const Colour8& c)
{
    return _mm256_packus_epi16(c.lo, c.hi);
}

[[gnu::always_inline]] inline Colour8 broadcast(uint32_t colour)
{
    return widen(_mm256_set1_epi32(static_cast<int>(colour)));
}

// weights: eight 32-bit lanes of 0..256, one per pixel. Each lane's low 16 bits, times 128,
// copied into its pixel's four channels by one byte shuffle per half.
[[gnu::always_inline]] inline Weights8 spreadWeights(__m256i weights)
{
    const __m256i scaled = _mm256_slli_epi32(weights, 7);
    const __m256i first = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5, 0, 1, 0,
                                           1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5);
    const __m256i second = _mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13,
                                            8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13);
    return {_mm256_shuffle_epi8(scaled, first), _mm256_shuffle_epi8(scaled, second)};
}

// One weight 0..255 for every pixel.
[[gnu::always_inline]] inline Weights8 sameWeight(uint32_t weight)
{
    const __m256i w = _mm256_set1_epi16(static_cast<short>(weight << 7));
    return {w, w};
}

// As simd::lerp16.
[[gnu::always_inline]] inline __m256i lerp16(__m256i a, __m256i b, __m256i w128)
{
    return _mm256_add_epi16(a,
                            _mm256_mulhi_epi16(_mm256_slli_epi16(_mm256_sub_epi16(b, a), 1), w128));
}

[[gnu::always_inline]] inline Colour8 lerp(const Colour8& a, const Colour8& b, const Weights8& w)
{
    return {lerp16(a.lo, b.lo, w.lo), lerp16(a.hi, b.hi, w.hi)};
}

// As simd::modulate16 (channels 0..255): (t + (t >> 8)) >> 8 is t x 257 >> 16, the high half
// of one unsigned multiply.
[[gnu::always_inline]] inline __m256i modulate16(__m256i a, __m256i b)
{
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(128));
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

[[gnu::always_inline]] inline Colour8 modulate(const Colour8& a, const Colour8& b)
{
    return {modulate16(a.lo, b.lo), modulate16(a.hi, b.hi)};
}

// The alpha channel of each pixel all ones.
[[gnu::always_inline]] inline __m256i alphaChannels()
{
    return _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
}

// The colour channels of `colour` with the alpha channel of `alpha`.
[[gnu::always_inline]] inline Colour8 withAlphaOf(const Colour8& colour, const Colour8& alpha)
{
    const __m256i mask = alphaChannels();
    return {_mm256_blendv_epi8(colour.lo, alpha.lo, mask),
            _mm256_blendv_epi8(colour.hi, alpha.hi, mask)};
}

// Each pixel's alpha in all four of its channels.
[[gnu::always_inline]] inline Colour8 spreadAlpha(const Colour8& c)
{
    constexpr int kAlpha = _MM_SHUFFLE(3, 3, 3, 3);
    return {_mm256_shufflehi_epi16(_mm256_shufflelo_epi16(c.lo, kAlpha), kAlpha),
            _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(c.hi, kAlpha), kAlpha)};
}

// As simd::floorToInt.
[[gnu::always_inline]] inline __m256i floorToInt(__m256 f)
{
    const __m256i truncated = _mm256_cvttps_epi32(f);
    const __m256 above = _mm256_cmp_ps(_mm256_cvtepi32_ps(truncated), f, _CMP_GT_OQ);
    return _mm256_add_epi32(truncated, _mm256_castps_si256(above));
}

// As simd::tame.
[[gnu::always_inline]] inline __m256 tame(__m256 f)
{
    const __m256 ordered = _mm256_and_ps(f, _mm256_cmp_ps(f, f, _CMP_ORD_Q));
    return _mm256_max_ps(_mm256_min_ps(ordered, _mm256_set1_ps(1.0e8f)), _mm256_set1_ps(-1.0e8f));
}

// As simd::fastLog2.
[[gnu::always_inline]] inline __m256 fastLog2(__m256 x)
{
    const __m256i bits = _mm256_castps_si256(x);
    const __m256 exponent =
        _mm256_cvtepi32_ps(_mm256_sub_epi32(_mm256_srli_epi32(bits, 23), _mm256_set1_epi32(127)));
    const __m256i mantissa = _mm256_or_si256(_mm256_and_si256(bits, _mm256_set1_epi32(0x007FFFFF)),
                                             _mm256_set1_epi32(0x3F800000));
    const __m256 t = _mm256_sub_ps(_mm256_castsi256_ps(mantissa), _mm256_set1_ps(1.0f));
    const __m256 slope =
        _mm256_sub_ps(_mm256_set1_ps(1.3465553f), _mm256_mul_ps(_mm256_set1_ps(0.3465553f), t));
    return _mm256_add_ps(exponent, _mm256_mul_ps(t, slope));
}

// Eight 32-bit values from `base` at eight indices (each below 2^29).
[[gnu::always_inline]] inline __m256i gather(const uint32_t* base, __m256i index)
{
    return _mm256_i32gather_epi32(reinterpret_cast<const int*>(base), index, 4);
}

// The eight lanes of v in memory, to be read one by one: one store and a load for each lane
// take fewer instructions than taking each lane out of the register. The empty statement makes
// the compiler keep the store and read the lanes back rather than take them out of the
// register itself.
struct LaneStore
{
    alignas(32) int32_t lane[8];
};

[[gnu::always_inline]] inline LaneStore storeLanes(__m256i v)
{
    LaneStore s;
    _mm256_store_si256(reinterpret_cast<__m256i*>(s.lane), v);
    asm("" : "+m"(s));
    return s;
}

// True when every lane of a and b is equal.
[[gnu::always_inline]] inline bool allEqual(__m256i a, __m256i b)
{
    return _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, b)) == -1;
}

} // namespace sys::simd8

ZEZOV_AVX2_END

namespace sys::simd8
{
// Whether the processor runs the code between ZEZOV_AVX512_BEGIN and ZEZOV_AVX512_END.
inline bool hasAvx512()
{
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
}
} // namespace sys::simd8
