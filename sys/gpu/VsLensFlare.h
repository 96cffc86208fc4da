#pragma once

#include "sys/gpu/GpuEffect.h"

namespace sys
{

// The lens-flare pass: the position through g_m4LocalToScreen, then moved on screen by the
// second texture coordinates (clip-space x and y offsets, scaled by w so they stay fixed
// after the divide); colour and first texture coordinates pass through. No fog.
class VsLensFlare : public GpuEffect
{
public:
    explicit VsLensFlare(GpuDevice* device);
    void run(const uint8_t* vertex, const VertexLayout& layout, GpuVertexOut* out) const override;
    bool writesFog() const override { return false; }

private:
    const float* m_localToScreen;
};

} // namespace sys
