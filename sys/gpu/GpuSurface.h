#pragma once

#include "sys/gpu/CacheLineAllocator.h"
#include "sys/gpu/GpuResource.h"

#include <cstdint>
#include <vector>

namespace sys
{

class GpuTexture;

struct SurfaceDesc
{
    Format format;
    uint32_t usage;
    Pool pool;
    uint32_t width, height;
};

// A 2-D block of pixels: a colour surface (A8R8G8B8 or X8R8G8B8, 32 bits a pixel, rows of
// exactly width pixels) or a depth-stencil surface (D24S8: depth kept as floats 0..1 and an
// 8-bit stencil). A level of a texture forwards its reference count to the texture.
class GpuSurface : public GpuResource
{
public:
    // Standalone surface. Returns null for a format or size the device cannot hold.
    static GpuSurface* create(uint32_t width, uint32_t height, Format format, uint32_t usage,
                              Pool pool, std::shared_ptr<int> liveDefaultCount);

    uint32_t addRef() override;
    uint32_t release() override;

    SurfaceDesc desc() const;
    uint32_t width() const { return m_width; }
    uint32_t height() const { return m_height; }
    Format format() const { return m_format; }
    bool isDepthStencil() const { return m_format == Format::d24s8; }
    // True when alpha is stored (A8R8G8B8); X8R8G8B8 reads as opaque.
    bool hasAlpha() const { return m_format == Format::a8r8g8b8; }

    // Maps a rectangle (null: the whole surface) of a colour surface. Depth-stencil surfaces,
    // a second lock and rectangles outside the surface fail.
    int lockRect(LockedRect* locked, const Rect* rect, uint32_t flags);
    int unlockRect();

    // Direct pixel access for the device (rows of width() values).
    uint32_t* pixels() { return m_colour.data(); }
    const uint32_t* pixels() const { return m_colour.data(); }
    float* depth() { return m_depth.data(); }
    const float* depth() const { return m_depth.data(); }
    uint8_t* stencil() { return m_stencil.data(); }

    // Surfaces of a texture: their container, else null.
    GpuTexture* container() const { return m_container; }

private:
    friend class GpuTexture;
    GpuSurface(uint32_t width, uint32_t height, Format format, uint32_t usage, Pool pool,
               std::shared_ptr<int> liveDefaultCount, GpuTexture* container);
    ~GpuSurface() override = default;

    uint32_t m_width, m_height;
    Format m_format;
    uint32_t m_usage;
    GpuTexture* m_container;
    bool m_locked = false;
    std::vector<uint32_t, CacheLineAllocator<uint32_t>> m_colour;
    std::vector<float, CacheLineAllocator<float>> m_depth;
    std::vector<uint8_t, CacheLineAllocator<uint8_t>> m_stencil;
};

// True for the formats a colour surface or texture may have.
bool isColourFormat(Format format);

} // namespace sys
