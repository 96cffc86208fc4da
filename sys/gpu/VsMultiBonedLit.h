#pragma once

#include "sys/gpu/GpuLitEffect.h"

namespace sys
{

// Skinned sections of several bones: position and normal are the sums over the vertex's four
// influences of weight x (point through palette slot index), slots 0 to 11 of g_m4Skinning
// (144 floats); an index of 12 or more (0xFF: unused) adds nothing. Then lit as
// GpuLitEffect says.
class VsMultiBonedLit : public GpuLitEffect
{
public:
    explicit VsMultiBonedLit(GpuDevice* device);
    void run(const uint8_t* vertex, const VertexLayout& layout, GpuVertexOut* out) const override;
    // The same as run on each vertex, bit for bit, through the palette prepareDraw took.
    void runMany(const uint8_t* first, uint32_t stride, uint32_t count, const VertexLayout& layout,
                 GpuVertexOut* out) const override;

private:
    bool m_wide; // the processor has AVX2: point and normal are blended side by side
};

} // namespace sys
