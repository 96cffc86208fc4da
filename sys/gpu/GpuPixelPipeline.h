#pragma once

#include "sys/gpu/GpuSampler.h"

#include <cstdint>

#include <emmintrin.h>

namespace sys
{

// Attribute slots interpolated across a triangle (each carried multiplied by 1/w).
enum GpuAttribute
{
    kAttrRed,
    kAttrGreen,
    kAttrBlue,
    kAttrAlpha,
    kAttrU0,
    kAttrV0,
    kAttrU1,
    kAttrV1,
    kAttrFog,
    kAttrCount
};

struct StageConfig
{
    TextureOp colourOp, alphaOp;
    uint32_t colourArg1, colourArg2, alphaArg1, alphaArg2;
    int texCoordSet;   // 0 or 1
    bool readsTexture; // an argument of the stage names the texture
};

// Everything the pixel work of one draw needs, resolved from the device state once per draw.
struct PixelConfig
{
    StageConfig stages[kTextureStageCount];
    SamplerConfig samplers[kTextureStageCount];
    int stageCount; // stages before the first disabled colour operation (at least 1)
    bool stage0Disabled;

    bool depthTest, depthWrite;
    Compare depthFunc;
    bool alphaTest;
    Compare alphaFunc;
    uint32_t alphaRef;
    bool blend;
    Blend srcBlend, destBlend;
    BlendOp blendOp;
    bool fog;
    uint32_t fogColour;
    uint32_t textureFactor;

    uint32_t* colour; // render target rows of colourPitch pixels
    int32_t colourPitch;
    bool targetAlpha; // false for X8R8G8B8 targets: destination alpha reads 255
    float* depth;     // null when no depth surface is bound
    int32_t depthPitch;

    // The specialised functions may shade eight pixels at a time where the processor has AVX2
    // (the same pixels as four at a time; tests turn it off to compare the two).
    bool wideKernels = true;
    // With wideKernels, they may also work sixteen lanes at a time where the processor has
    // AVX-512 (again the same pixels; tests turn it off to compare).
    bool sixteenLanes = true;
};

// The planes of one triangle: value = v + dx * (x - x0) + dy * (y - y0) at a pixel centre.
struct SpanSetup
{
    float x0, y0;
    float z, dzdx, dzdy;
    float q, dqdx, dqdy; // 1/w
    float a[kAttrCount], dadx[kAttrCount], dady[kAttrCount];
    const float* lineAttributes; // lines: constant values per pixel, else null
    // All three vertices have the same colour: every pixel's diffuse colour is `colour`.
    bool flatColour;
    uint32_t colour;
    // Per texture stage: when fixedLod is set, every pixel of the triangle samples with the
    // level of detail `lod` (see GpuRasteriser) instead of its own.
    bool fixedLod[kTextureStageCount];
    float lod[kTextureStageCount];
    // Every vertex's texture coordinates lie within +-64 and 1/w changes at most a
    // thousandfold across the triangle, so texel positions stay far inside the int range and
    // need no clamping.
    bool modestTexCoords;
};

// The depth of a pixel of a triangle: every span function computes it this way, whatever span
// it draws and wherever the span starts, so that passes over the same geometry meet the same
// depths (a second pass with the EQUAL test covers exactly the first pass's pixels).
inline float depthRowBase(const SpanSetup& s, int32_t y)
{
    return s.z + s.dzdy * (static_cast<float>(y) - s.y0);
}
inline float depthAt(const SpanSetup& s, float rowBase, int32_t x)
{
    return rowBase + s.dzdx * (static_cast<float>(x) - s.x0);
}

// Every other plane is evaluated the same way, row first, then column (dx = x - x0,
// dy = y - y0), so that the general and the specialised span functions agree to the bit
// wherever a span starts.
inline float planeRow(float value, float ddy, float dy)
{
    return value + ddy * dy;
}
inline float planeAt(float row, float ddx, float dx)
{
    return row + ddx * dx;
}

// Pixels xl .. xr - 1 of row y.
struct Span
{
    int32_t y, xl, xr;
};

// Shades the spans of one triangle (rows in order); returns the pixels written (those that
// passed every test).
using SpanFunction = uint32_t (*)(const SpanSetup& setup, const PixelConfig& config,
                                  const Span* spans, int count);

// The edge functions of a small triangle in 1/256-pixel units, offset by the top-left rule so
// that pixel (x, y) is covered exactly when every edge's
// value + stepX x (x - originX) + stepY x (y - originY) is at least zero. The values of a
// triangle within kEdgeFunctionSpan pixels each way stay inside 32 bits.
struct EdgeFunctions
{
    int32_t originX, originY;
    int32_t value[3], stepX[3], stepY[3];
};
constexpr int32_t kEdgeFunctionSpan = 64;

// Pixels left .. right, top .. bottom (inclusive).
struct PixelBox
{
    int32_t left, top, right, bottom;
};

// Shades the covered pixels of one small triangle within box, testing coverage itself: the
// specialised kernels take small triangles this way, without spans. Returns the pixels written.
using TriangleFunction = uint32_t (*)(const SpanSetup& setup, const PixelConfig& config,
                                      const EdgeFunctions& edges, const PixelBox& box);

// A small triangle to draw whole: its planes, its edge functions and the pixels to cover.
struct SmallTriangle
{
    const SpanSetup* setup;
    const EdgeFunctions* edges;
    PixelBox box;
};

// Shades several small triangles as TriangleFunction shades each, in their order (where two
// meet a pixel, the later one's colour stays); returns the pixels written. Kernels may shade
// the pixels of several triangles in one pass.
using TrianglesFunction = uint32_t (*)(const PixelConfig& config, const SmallTriangle* triangles,
                                       int count);

// The pixel work of a draw as the rasteriser calls it: spans always, and small triangles whole
// where a kernel can (else both null).
struct PixelFunctions
{
    SpanFunction spans;
    TriangleFunction triangle;
    TrianglesFunction triangles;
};

// Picks the span function for a configuration: a specialised one for the common state
// combinations, the general one for everything else.
SpanFunction selectSpanFunction(const PixelConfig& config);
// All the pixel functions of a configuration; the general span function alone unless
// `specialised`.
PixelFunctions selectPixelFunctions(const PixelConfig& config, bool specialised);
// The general span function (every state), also used to check the specialised ones.
uint32_t shadeSpanGeneral(const SpanSetup& setup, const PixelConfig& config, const Span* spans,
                          int count);

// Per-channel helpers on 0xAARRGGBB values.
uint32_t modulateColour(uint32_t a, uint32_t b);
// Red, green, blue and alpha 0..1 (clamped; NaN reads 0) to 0xAARRGGBB: each channel
// f x 255 + 0.5 truncated, 0 unless f > 0, 255 from 1 up. Four channels at once.
inline uint32_t packColour(const float rgba[4])
{
    const __m128 f = _mm_loadu_ps(rgba);
    const __m128i rounded =
        _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(f, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
    const __m128i full = _mm_castps_si128(_mm_cmpge_ps(f, _mm_set1_ps(1.0f)));
    const __m128i positive = _mm_castps_si128(_mm_cmpgt_ps(f, _mm_setzero_ps()));
    const __m128i bytes =
        _mm_and_si128(positive, _mm_or_si128(_mm_andnot_si128(full, rounded),
                                             _mm_and_si128(full, _mm_set1_epi32(255))));
    // Lanes r, g, b, a to the bytes of 0xAARRGGBB (b lowest).
    const __m128i bgra = _mm_shuffle_epi32(bytes, _MM_SHUFFLE(3, 0, 1, 2));
    const __m128i words = _mm_packs_epi32(bgra, bgra);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
}
uint32_t blendPixel(const PixelConfig& config, uint32_t source, uint32_t dest);
bool compareValue(Compare function, float value, float reference);
bool compareAlpha(Compare function, uint32_t alpha, uint32_t reference);

} // namespace sys
