#pragma once

#include "sys/gpu/GpuEffect.h"
#include "sys/gpu/GpuSkinPalette.h"

namespace sys
{

// The shadow pass: the position skinned as in VsMultiBonedLit (palette of 12 bones in
// g_m4Skinning) and placed by g_m4LocalToScreen; the colour is g_v4GlobalDiffuse. No texture
// coordinates, no fog.
class VsShadow : public GpuEffect
{
public:
    explicit VsShadow(GpuDevice* device);
    void prepareDraw() override;
    void run(const uint8_t* vertex, const VertexLayout& layout, GpuVertexOut* out) const override;
    // The same as run on each vertex, bit for bit, through the palette prepareDraw took.
    void runMany(const uint8_t* first, uint32_t stride, uint32_t count, const VertexLayout& layout,
                 GpuVertexOut* out) const override;
    bool writesFog() const override { return false; }

private:
    GpuSkinPalette m_palette;
    float m_colour[4] = {}; // the saturated diffuse colour every vertex takes
    const float* m_localToScreen;
    const float* m_globalDiffuse;
    const float* m_skinning;
};

} // namespace sys
