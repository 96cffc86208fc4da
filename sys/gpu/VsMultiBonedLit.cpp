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
    const auto skin = [&](uint32_t i, __m128* skinnedP, __m128* skinnedN)
    {
        const uint8_t* vertex = first + static_cast<size_t>(i) * stride;
        float p[3], n[3], w[4];
        uint8_t indices[4];
        VertexReader::position(vertex, layout, p);
        VertexReader::normal(vertex, layout, n);
        VertexReader::weights(vertex, layout, w);
        VertexReader::indices(vertex, layout, indices);
        m_palette.blend(indices, w, p, n, skinnedP, skinnedN);
    };
    uint32_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        __m128 skinnedP[4], skinnedN[4];
        for (uint32_t k = 0; k < 4; ++k)
            skin(i + k, &skinnedP[k], &skinnedN[k]);
        finishFour(first + static_cast<size_t>(i) * stride, stride, layout, skinnedP, skinnedN,
                   &out[i]);
    }
    for (; i < count; ++i)
    {
        __m128 skinnedP, skinnedN;
        skin(i, &skinnedP, &skinnedN);
        finishPrepared(first + static_cast<size_t>(i) * stride, layout, skinnedP, skinnedN,
                       &out[i]);
    }
}

} // namespace sys
