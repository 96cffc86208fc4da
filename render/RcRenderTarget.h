#pragma once

#include <cstdint>

namespace sys
{
class GpuSurface;
class GpuTexture;
} // namespace sys

// One of RcDevice's thirteen off-screen render targets: 0 screen-sized, 1 to 8 the 256 by
// 256 shadow maps (with their own depth stencil), 9 to 12 the 8, 4, 2 and 1-pixel lens-flare
// chain. The pointers belong to RcDevice; a copy handed out holds no reference.
struct RcRenderTarget
{
    sys::GpuTexture* texture = nullptr; // colour, one level; null when its creation failed
    sys::GpuSurface* surface = nullptr; // level 0 of texture, held only while current
    sys::GpuSurface* depth = nullptr;   // own depth stencil, or null
    int32_t width = 0;
    int32_t height = 0;
};
