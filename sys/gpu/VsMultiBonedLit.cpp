#include "sys/gpu/VsMultiBonedLit.h"

namespace sys
{

constexpr uint32_t kPaletteBones = 12;

VsMultiBonedLit::VsMultiBonedLit(GpuDevice* device)
    : GpuLitEffect(device, "VsMultiBonedLit", kPaletteBones * 12)
{
}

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
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t* vertex = first + static_cast<size_t>(i) * stride;
        float p[3], n[3], w[4];
        uint8_t indices[4];
        VertexReader::position(vertex, layout, p);
        VertexReader::normal(vertex, layout, n);
        VertexReader::weights(vertex, layout, w);
        VertexReader::indices(vertex, layout, indices);
        __m128 skinnedP, skinnedN;
        m_palette.blend(indices, w, p, n, &skinnedP, &skinnedN);
        finishPrepared(vertex, layout, skinnedP, skinnedN, &out[i]);
    }
}

} // namespace sys
