#pragma once

#include "sys/gpu/GpuEffect.h"

namespace sys
{

// What the two lit skinned programs share: after skinning, the position goes through
// g_m4LocalToScreen, the colour is saturate(g_v4LightAmbient + sum over four lights of
// max(0, N . g_v4LightVectorN) x g_v4LightDiffuseN) x g_fDiffuseAndEmissive[0] + [1] (alpha:
// diffuse alpha + emissive alpha), texture coordinates and fog as in the static program.
class GpuLitEffect : public GpuEffect
{
protected:
    GpuLitEffect(GpuDevice* device, const char* name, uint32_t paletteFloats);
    // p and n are the skinned object-space position and normal.
    void finish(const uint8_t* vertex, const VertexLayout& layout, const float p[3], float n[3],
                GpuVertexOut* out) const;

    const float* m_skinning;

private:
    const float* m_localToScreen;
    const float* m_texture;
    const float* m_fog;
    const float* m_oneOverFogDistance;
    const float* m_lightVector[4];
    const float* m_lightDiffuse[4];
    const float* m_lightAmbient;
    const float* m_diffuseAndEmissive;
};

} // namespace sys
