/*
 * Skins position and normal through a single bone, then leaves the lighting to the base class. run
 * takes the bone from m_skinning and ends in finish. runMany takes it from slot 0 of m_palette,
 * which must be prepared first, and gives finishRun two skinning callbacks, for four vertices and
 * for one.
 */
#include "sys/gpu/VsSingleBonedLit.h"

namespace sys
{

VsSingleBonedLit::VsSingleBonedLit(GpuDevice* device) : GpuLitEffect(device, "VsSingleBonedLit", 12)
{
}

void VsSingleBonedLit::run(const uint8_t* vertex, const VertexLayout& layout,
                           GpuVertexOut* out) const
{
    float p[3], n[3], skinnedP[3], skinnedN[3];
    VertexReader::position(vertex, layout, p);
    VertexReader::normal(vertex, layout, n);
    skinPoint(m_skinning, p, skinnedP);
    skinVector(m_skinning, n, skinnedN);
    finish(vertex, layout, skinnedP, skinnedN, out);
}

void VsSingleBonedLit::runMany(const uint8_t* first, uint32_t stride, uint32_t count,
                               const VertexLayout& layout, GpuVertexOut* out) const
{
    const auto skin = [&](uint32_t i, __m128* skinnedP, __m128* skinnedN)
    {
        const uint8_t* vertex = first + static_cast<size_t>(i) * stride;
        float p[3], n[3];
        VertexReader::position(vertex, layout, p);
        VertexReader::normal(vertex, layout, n);
        *skinnedP = m_palette.point(0, p);
        *skinnedN = m_palette.vector(0, n);
    };
    // Fills lanes 0 to 3 from vertices i to i + 3, so all four must lie within the run.
    const auto skinFour = [&](uint32_t i, __m128 p[4], __m128 n[4])
    {
        for (uint32_t k = 0; k < 4; ++k)
            skin(i + k, &p[k], &n[k]);
    };
    finishRun(first, stride, count, layout, out, skinFour, skin);
}

} // namespace sys
