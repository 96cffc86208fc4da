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

} // namespace sys
