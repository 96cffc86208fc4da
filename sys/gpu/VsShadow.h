#pragma once

#include "sys/gpu/GpuEffect.h"

namespace sys
{

// The shadow pass: the position skinned as in VsMultiBonedLit (palette of 12 bones in
// g_m4Skinning) and placed by g_m4LocalToScreen; the colour is g_v4GlobalDiffuse. No texture
// coordinates, no fog.
class VsShadow : public GpuEffect
{
public:
    explicit VsShadow(GpuDevice* device);
    void run(const uint8_t* vertex, const VertexLayout& layout, GpuVertexOut* out) const override;
    bool writesFog() const override { return false; }

private:
    const float* m_localToScreen;
    const float* m_globalDiffuse;
    const float* m_skinning;
};

} // namespace sys
