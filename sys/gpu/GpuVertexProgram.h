#pragma once

#include "sys/gpu/GpuVertexDeclaration.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <emmintrin.h>

namespace sys
{

// One vertex after the vertex program: clip-space position, diffuse colour (0..1), two
// texture-coordinate sets and the fog factor (1 no fog, 0 all fog).
struct GpuVertexOut
{
    float position[4];
    float colour[4];
    float texCoord[2][2];
    float fog;
};

// What turns an input vertex into a GpuVertexOut: one of the six effect programs while a
// pass is open, else the device's fixed-function transform.
class GpuVertexProgram
{
public:
    virtual ~GpuVertexProgram() = default;
    // Called once per draw before any vertex runs, so per-draw values can be computed once.
    virtual void prepareDraw() {}
    // vertex points at the vertex's first byte; layout says where its elements are.
    virtual void run(const uint8_t* vertex, const VertexLayout& layout,
                     GpuVertexOut* out) const = 0;
    // count vertices stride bytes apart, the same as run on each; a program may override it
    // to do per-run work once.
    virtual void runMany(const uint8_t* first, uint32_t stride, uint32_t count,
                         const VertexLayout& layout, GpuVertexOut* out) const
    {
        for (uint32_t i = 0; i < count; ++i)
            run(first + static_cast<size_t>(i) * stride, layout, &out[i]);
    }
    // True when the program writes a fog factor (vertex fog applies only then).
    virtual bool writesFog() const { return true; }
};

// Row vector times matrix: out = (x, y, z, 1) * m. The four columns at once, each summed in
// the same order as one at a time; inline, as every vertex of a draw goes through it.
inline void transformPoint(const float p[3], const float m[16], float out[4])
{
    const __m128 x = _mm_mul_ps(_mm_set1_ps(p[0]), _mm_loadu_ps(m));
    const __m128 xy = _mm_add_ps(x, _mm_mul_ps(_mm_set1_ps(p[1]), _mm_loadu_ps(m + 4)));
    const __m128 xyz = _mm_add_ps(xy, _mm_mul_ps(_mm_set1_ps(p[2]), _mm_loadu_ps(m + 8)));
    _mm_storeu_ps(out, _mm_add_ps(xyz, _mm_loadu_ps(m + 12)));
}
// Unpacks 0xAARRGGBB into r, g, b, a in 0..1 (each channel / 255, as a product with 1 / 255).
inline void unpackColour(uint32_t argb, float out[4])
{
    constexpr float kScale = 1.0f / 255.0f;
    const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(argb));
    // Bytes B, G, R, A to lanes R, G, B, A.
    const __m128i lanes =
        _mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, _mm_setzero_si128()), _mm_setzero_si128());
    const __m128i rgba = _mm_shuffle_epi32(lanes, _MM_SHUFFLE(3, 0, 1, 2));
    _mm_storeu_ps(out, _mm_mul_ps(_mm_cvtepi32_ps(rgba), _mm_set1_ps(kScale)));
}

// Reads element helpers shared by the programs; absent elements read as the defaults
// (position 0, weights 0, normal 0, colour opaque white, indices 0, texture coordinates 0).
// Defined here: every vertex of every draw goes through them.
struct VertexReader
{
    static void position(const uint8_t* v, const VertexLayout& l, float out[3])
    {
        if (l.position >= 0)
            readFloats(v, l.position, 3, out);
        else
            out[0] = out[1] = out[2] = 0.0f;
    }
    static void normal(const uint8_t* v, const VertexLayout& l, float out[3])
    {
        if (l.normal >= 0)
            readFloats(v, l.normal, 3, out);
        else
            out[0] = out[1] = out[2] = 0.0f;
    }
    static void weights(const uint8_t* v, const VertexLayout& l, float out[4])
    {
        out[0] = out[1] = out[2] = out[3] = 0.0f;
        if (l.weights >= 0)
            readFloats(v, l.weights, l.weightCount < 4 ? l.weightCount : 4, out);
    }
    static void indices(const uint8_t* v, const VertexLayout& l, uint8_t out[4])
    {
        if (l.indices >= 0)
            std::memcpy(out, v + l.indices, 4);
        else
            out[0] = out[1] = out[2] = out[3] = 0;
    }
    static void colour(const uint8_t* v, const VertexLayout& l, float out[4])
    {
        uint32_t argb = 0xFFFFFFFFu;
        if (l.colour >= 0)
            std::memcpy(&argb, v + l.colour, 4);
        unpackColour(argb, out);
    }
    static void texCoord(const uint8_t* v, const VertexLayout& l, int set, float out[2])
    {
        if (l.texCoord[set] >= 0)
            readFloats(v, l.texCoord[set], 2, out);
        else
            out[0] = out[1] = 0.0f;
    }

private:
    static void readFloats(const uint8_t* v, int offset, int count, float* out)
    {
        std::memcpy(out, v + offset, sizeof(float) * static_cast<size_t>(count));
    }
};
// Clamps to 0..1 (NaN passes through). Inline, as every vertex goes through it.
inline float saturate(float value)
{
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

// Helpers of the effect programs.
// u' = u * t[0] + v * t[1] + t[3], v' = u * t[4] + v * t[5] + t[7] (rows (a, b, 1, c)).
void applyTextureTransform(const float transform[8], const float in[2], float out[2]);
// Fog factor of an object-space point: (plane distance) * oneOverDistance, in 0..1.
inline float planeFog(const float plane[4], float oneOverDistance, const float point[3])
{
    const float distance =
        point[0] * plane[0] + point[1] * plane[1] + point[2] * plane[2] + plane[3];
    return saturate(distance * oneOverDistance);
}
// One bone of a palette: three float4 rows, the first three columns of the skin matrix.
void skinPoint(const float bone[12], const float p[3], float out[3]);
void skinVector(const float bone[12], const float n[3], float out[3]);
// Weighted sum over the four influences; slots at or above boneCount add nothing.
void blendPoint(const float* palette, uint32_t boneCount, const uint8_t indices[4],
                const float weights[4], const float p[3], bool vector, float out[3]);
void normalise(float v[3]);

} // namespace sys
