#include "sys/gpu/GpuLitEffect.h"

namespace sys
{

GpuLitEffect::GpuLitEffect(GpuDevice* device, const char* name, uint32_t paletteFloats)
    : GpuEffect(device, name)
{
    static const char* const kVectors[4] = {"g_v4LightVector0", "g_v4LightVector1",
                                            "g_v4LightVector2", "g_v4LightVector3"};
    static const char* const kDiffuses[4] = {"g_v4LightDiffuse0", "g_v4LightDiffuse1",
                                             "g_v4LightDiffuse2", "g_v4LightDiffuse3"};
    m_localToScreen = declare("g_m4LocalToScreen", 16);
    declare("g_fNumbers", 4);
    m_texture = declare("g_fTexture", 8);
    m_fog = declare("g_fFog", 4);
    m_oneOverFogDistance = declare("g_fOneOverFogDistance", 1);
    for (int i = 0; i < 4; ++i)
        m_lightVector[i] = declare(kVectors[i], 4);
    for (int i = 0; i < 4; ++i)
        m_lightDiffuse[i] = declare(kDiffuses[i], 4);
    m_lightAmbient = declare("g_v4LightAmbient", 4);
    m_diffuseAndEmissive = declare("g_fDiffuseAndEmissive", 8);
    m_skinning = declare("g_m4Skinning", paletteFloats);
}

void GpuLitEffect::finish(const uint8_t* vertex, const VertexLayout& layout, const float p[3],
                          float n[3], GpuVertexOut* out) const
{
    transformPoint(p, m_localToScreen, out->position);
    normalise(n);
    float light[3] = {m_lightAmbient[0], m_lightAmbient[1], m_lightAmbient[2]};
    for (int i = 0; i < 4; ++i)
    {
        const float* l = m_lightVector[i];
        float nDotL = n[0] * l[0] + n[1] * l[1] + n[2] * l[2];
        nDotL = nDotL > 0.0f ? nDotL : 0.0f;
        for (int c = 0; c < 3; ++c)
            light[c] += nDotL * m_lightDiffuse[i][c];
    }
    for (int c = 0; c < 3; ++c)
        out->colour[c] =
            saturate(saturate(light[c]) * m_diffuseAndEmissive[c] + m_diffuseAndEmissive[4 + c]);
    out->colour[3] = saturate(m_diffuseAndEmissive[3] + m_diffuseAndEmissive[7]);
    float uv[2];
    VertexReader::texCoord(vertex, layout, 0, uv);
    applyTextureTransform(m_texture, uv, out->texCoord[0]);
    out->texCoord[1][0] = out->texCoord[0][0];
    out->texCoord[1][1] = out->texCoord[0][1];
    out->fog = planeFog(m_fog, *m_oneOverFogDistance, p);
}

} // namespace sys
