#pragma once

#include "sys/gpu/GpuSurface.h"

#include <vector>

namespace sys
{

// A texture: a chain of colour surfaces, level 0 the largest, each level half the size of
// the one before (at least 1). A render-target texture has one level that can be made the
// device's render target. Its levels share the texture's reference count.
class GpuTexture : public GpuResource
{
public:
    // levels 0 asks for the whole chain down to 1 x 1. Returns null when the size, format or
    // usage cannot be made.
    static GpuTexture* create(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                              Format format, Pool pool, std::shared_ptr<int> liveDefaultCount);

    uint32_t levelCount() const { return static_cast<uint32_t>(m_levels.size()); }
    uint32_t usage() const { return m_usage; }
    Format format() const { return m_format; }
    int levelDesc(uint32_t level, SurfaceDesc* desc) const;
    // Hands out level `level` with one more reference (on the texture).
    int getSurfaceLevel(uint32_t level, GpuSurface** surface);
    int lockRect(uint32_t level, LockedRect* locked, const Rect* rect, uint32_t flags);
    int unlockRect(uint32_t level);

    // Level access for the device, no reference taken; null past the last level.
    GpuSurface* level(uint32_t index) const
    {
        return index < m_levels.size() ? m_levels[index] : nullptr;
    }

private:
    GpuTexture(uint32_t usage, Format format, Pool pool, std::shared_ptr<int> liveDefaultCount);
    ~GpuTexture() override;

    uint32_t m_usage;
    Format m_format;
    std::vector<GpuSurface*> m_levels; // owned
};

} // namespace sys
