/*
 * Skins positions and normals with up to four weighted bones a vertex, then leaves the rest to the
 * base class. run blends one vertex straight from the skinning constants and calls finish; runMany
 * blends from the prepared palette and hands finishRun two ways to skin, four vertices at once or
 * a single one. Both four-vertex paths must give the same bits, so that results don't depend on
 * the processor.
 */
#include "sys/gpu/VsMultiBonedLit.h"

#include "sys/gpu/GpuSimd8.h"

namespace sys
{

constexpr uint32_t kPaletteBones = 12;

// The palette takes 12 values a bone, 144 in all. The processor is asked for AVX2 once, here,
// because blendFourWide may run only where it is present.
VsMultiBonedLit::VsMultiBonedLit(GpuDevice* device)
    : GpuLitEffect(device, "VsMultiBonedLit", kPaletteBones * 12),
      m_wide(__builtin_cpu_supports("avx2"))
{
}

namespace
{

ZEZOV_AVX2_BEGIN

// GpuSkinPalette::blend on four vertices, the point in the low half of a 256-bit register and
// the normal in the high half, so that each influence's columns serve both at once. The
// normal's half adds a translation of +0 where the palette adds none: that turns only a -0
// into +0, which the weighted sum, starting at +0, would have done anyway; so the results are
// blend's bit for bit.
void blendFourWide(const GpuSkinPalette& palette, const uint8_t* first, uint32_t stride,
                   const VertexLayout& layout, __m128 points[4], __m128 normals[4])
{
    for (uint32_t v = 0; v < 4; ++v)
    {
        const uint8_t* vertex = first + static_cast<size_t>(v) * stride;
        float p[3], n[3], w[4];
        uint8_t indices[4];
        VertexReader::position(vertex, layout, p);
        VertexReader::normal(vertex, layout, n);
        VertexReader::weights(vertex, layout, w);
        VertexReader::indices(vertex, layout, indices);
        const __m256 x = _mm256_set_m128(_mm_set1_ps(n[0]), _mm_set1_ps(p[0]));
        const __m256 y = _mm256_set_m128(_mm_set1_ps(n[1]), _mm_set1_ps(p[1]));
        const __m256 z = _mm256_set_m128(_mm_set1_ps(n[2]), _mm_set1_ps(p[2]));
        __m256 sum = _mm256_setzero_ps();
        for (int k = 0; k < 4; ++k)
        {
            // An index outside the palette or a zero weight adds nothing, and the other weights
            // are not scaled up to make up for it. A vertex with no usable influence ends at zero.
            if (indices[k] >= palette.boneCount() || w[k] == 0.0f)
                continue;
            const __m128* c = palette.columns(indices[k]);
            // Each column is repeated in both halves, so one multiplication serves point and
            // normal. Keep the grouping of the sums and the separate multiply and add: regrouping
            // or fusing them can round differently from blend.
            const __m256 xy = _mm256_add_ps(_mm256_mul_ps(x, _mm256_broadcast_ps(&c[0])),
                                            _mm256_mul_ps(y, _mm256_broadcast_ps(&c[1])));
            const __m256 xyz = _mm256_add_ps(xy, _mm256_mul_ps(z, _mm256_broadcast_ps(&c[2])));
            const __m256 moved = _mm256_add_ps(xyz, _mm256_set_m128(_mm_setzero_ps(), c[3]));
            sum = _mm256_add_ps(sum, _mm256_mul_ps(moved, _mm256_set1_ps(w[k])));
        }
        points[v] = _mm256_castps256_ps128(sum);
        normals[v] = _mm256_extractf128_ps(sum, 1);
    }
}

ZEZOV_AVX2_END

} // namespace

void VsMultiBonedLit::run(const uint8_t* vertex, const VertexLayout& layout,
                          GpuVertexOut* out) const
{
    float p[3], n[3], w[4], skinnedP[3], skinnedN[3];
    uint8_t indices[4];
    VertexReader::position(vertex, layout, p);
    VertexReader::normal(vertex, layout, n);
    VertexReader::weights(vertex, layout, w);
    VertexReader::indices(vertex, layout, indices);
    blendPoint(m_skinning, kPaletteBones, indices, w, p, false, skinnedP);
    blendPoint(m_skinning, kPaletteBones, indices, w, n, true, skinnedN);
    finish(vertex, layout, skinnedP, skinnedN, out);
}

void VsMultiBonedLit::runMany(const uint8_t* first, uint32_t stride, uint32_t count,
                              const VertexLayout& layout, GpuVertexOut* out) const
{
    const auto skin = [&](uint32_t i, __m128* skinnedP, __m128* skinnedN)
    {
        // Widened before multiplying, so that a large index times the stride cannot overflow 32
        // bits.
        const uint8_t* vertex = first + static_cast<size_t>(i) * stride;
        float p[3], n[3], w[4];
        uint8_t indices[4];
        VertexReader::position(vertex, layout, p);
        VertexReader::normal(vertex, layout, n);
        VertexReader::weights(vertex, layout, w);
        VertexReader::indices(vertex, layout, indices);
        m_palette.blend(indices, w, p, n, skinnedP, skinnedN);
    };
    // Reads vertices i to i + 3, so it may be called only where all four lie within count.
    const auto skinFour = [&](uint32_t i, __m128 p[4], __m128 n[4])
    {
        if (m_wide)
            blendFourWide(m_palette, first + static_cast<size_t>(i) * stride, stride, layout, p,
                          n);
        else
            for (uint32_t k = 0; k < 4; ++k)
                skin(i + k, &p[k], &n[k]);
    };
    // Both lambdas hold references to this call's arguments and must not be kept after it returns.
    finishRun(first, stride, count, layout, out, skinFour, skin);
}

} // namespace sys
