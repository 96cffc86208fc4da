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

    const float* skinning_;

private:
    const float* localToScreen_;
    const float* texture_;
    const float* fog_;
    const float* oneOverFogDistance_;
    const float* lightVector_[4];
    const float* lightDiffuse_[4];
    const float* lightAmbient_;
    const float* diffuseAndEmissive_;
};

} // namespace sys
