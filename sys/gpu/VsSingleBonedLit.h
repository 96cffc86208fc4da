#pragma once

#include "sys/gpu/GpuLitEffect.h"

namespace sys
{

// Skinned sections of one bone: position and normal through the one bone of g_m4Skinning
// (12 floats), then lit as GpuLitEffect says.
class VsSingleBonedLit : public GpuLitEffect
{
public:
    explicit VsSingleBonedLit(GpuDevice* device);
    void run(const uint8_t* vertex, const VertexLayout& layout, GpuVertexOut* out) const override;
    // The same as run on each vertex, bit for bit, through the bone prepareDraw took.
    void runMany(const uint8_t* first, uint32_t stride, uint32_t count, const VertexLayout& layout,
                 GpuVertexOut* out) const override;
};

} // namespace sys
