#pragma once

#include "sys/gpu/GpuEffect.h"

namespace sys
{

// Static sections: position, colour and first texture coordinates. Colour = vertex colour
// x g_fDiffuseAndEmissive[0] + [1]; texture coordinates through g_fTexture; fog from the
// object-space fog plane g_fFog scaled by g_fOneOverFogDistance. g_fY is accepted and unused.
class VsStaticScene : public GpuEffect
{
public:
    explicit VsStaticScene(GpuDevice* device);
    void run(const uint8_t* vertex, const VertexLayout& layout, GpuVertexOut* out) const override;

private:
    const float* m_localToScreen;
    const float* m_texture;
    const float* m_diffuseAndEmissive;
    const float* m_fog;
    const float* m_oneOverFogDistance;
};

} // namespace sys
