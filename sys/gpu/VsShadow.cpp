#include "sys/gpu/VsShadow.h"

namespace sys
{

constexpr uint32_t kPaletteBones = 12;

VsShadow::VsShadow(GpuDevice* device) : GpuEffect(device, "VsShadow")
{
    m_localToScreen = declare("g_m4LocalToScreen", 16);
    declare("g_fNumbers", 4);
    m_globalDiffuse = declare("g_v4GlobalDiffuse", 4);
    m_skinning = declare("g_m4Skinning", kPaletteBones * 12);
}

void VsShadow::run(const uint8_t* vertex, const VertexLayout& layout, GpuVertexOut* out) const
{
    float p[3], w[4], skinned[3];
    uint8_t indices[4];
    VertexReader::position(vertex, layout, p);
    VertexReader::weights(vertex, layout, w);
    VertexReader::indices(vertex, layout, indices);
    blendPoint(m_skinning, kPaletteBones, indices, w, p, false, skinned);
    transformPoint(skinned, m_localToScreen, out->position);
    for (int c = 0; c < 4; ++c)
        out->colour[c] = saturate(m_globalDiffuse[c]);
    out->texCoord[0][0] = out->texCoord[0][1] = 0.0f;
    out->texCoord[1][0] = out->texCoord[1][1] = 0.0f;
    out->fog = 1.0f;
}

} // namespace sys
