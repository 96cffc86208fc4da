#pragma once

#include "sys/gpu/GpuEffect.h"

namespace sys
{

// Freeform batches: position, colour and first texture coordinates. Colour = vertex colour
// x g_fDiffuseAndEmissive[0] + [1]; texture coordinates through g_fTexture; fog from the
// object-space fog plane g_fFog scaled by g_fOneOverFogDistance.
class VsFreeForm : public GpuEffect
{
public:
    explicit VsFreeForm(GpuDevice* device);
    void run(const uint8_t* vertex, const VertexLayout& layout, GpuVertexOut* out) const override;

protected:
    // For programs that compute the same under another name.
    VsFreeForm(GpuDevice* device, const char* name);

private:
    const float* m_localToScreen;
    const float* m_texture;
    const float* m_diffuseAndEmissive;
    const float* m_fog;
    const float* m_oneOverFogDistance;
};

} // namespace sys
