/*
 * Turns one vertex into a screen position, colour, texture coordinates and fog. The constructor
 * declares the constants and keeps pointers to them, and run reads the current values through
 * those pointers for each vertex.
 */
#include "sys/gpu/VsFreeForm.h"

namespace sys
{

VsFreeForm::VsFreeForm(GpuDevice* device) : VsFreeForm(device, "VsFreeForm") {}

VsFreeForm::VsFreeForm(GpuDevice* device, const char* name) : GpuEffect(device, name)
{
    m_localToScreen = declare("g_m4LocalToScreen", 16);
    declare("g_fNumbers", 4);
    m_texture = declare("g_fTexture", 8);
    m_diffuseAndEmissive = declare("g_fDiffuseAndEmissive", 8);
    m_fog = declare("g_fFog", 4);
    m_oneOverFogDistance = declare("g_fOneOverFogDistance", 1);
}

void VsFreeForm::run(const uint8_t* vertex, const VertexLayout& layout, GpuVertexOut* out) const
{
    float p[3], colour[4], uv[2];
    VertexReader::position(vertex, layout, p);
    transformPoint(p, m_localToScreen, out->position);
    VertexReader::colour(vertex, layout, colour);
    // The first four constants scale and the next four add: 0.5 x 1 + 0.25 gives 0.75 before
    // saturate.
    for (int c = 0; c < 4; ++c)
        out->colour[c] =
            saturate(colour[c] * m_diffuseAndEmissive[c] + m_diffuseAndEmissive[4 + c]);
    VertexReader::texCoord(vertex, layout, 0, uv);
    applyTextureTransform(m_texture, uv, out->texCoord[0]);
    // The second coordinate set repeats the transformed first one.
    out->texCoord[1][0] = out->texCoord[0][0];
    out->texCoord[1][1] = out->texCoord[0][1];
    out->fog = planeFog(m_fog, *m_oneOverFogDistance, p);
}

} // namespace sys
