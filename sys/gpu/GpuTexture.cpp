/*
 * Builds a texture as a chain of surfaces and serves it by level index: descriptions, references
 * and locks check the index, then use that level's surface. The surfaces belong to the texture and
 * are deleted with it, so references to a level are counted on the texture.
 */
#include "sys/gpu/GpuTexture.h"

namespace sys
{

static uint32_t fullChainLength(uint32_t width, uint32_t height)
{
    // Halves both sides, holding each at 1, until both are 1: 8 x 2 goes 4 x 1, 2 x 1, 1 x 1,
    // giving 4 levels.
    uint32_t levels = 1;
    while (width > 1 || height > 1)
    {
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
        ++levels;
    }
    return levels;
}

GpuTexture* GpuTexture::create(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                               Format format, Pool pool, std::shared_ptr<int> liveDefaultCount)
{
    if (width < 1 || height < 1 || width > kGpuMaxDimension || height > kGpuMaxDimension ||
        !isColourFormat(format))
        return nullptr;
    const bool renderTarget = (usage & kUsageRenderTarget) != 0;
    if (renderTarget && pool != Pool::defaultPool)
        return nullptr;
    const uint32_t chain = fullChainLength(width, height);
    if (levels == 0 || levels > chain)
        levels = chain;
    // Comes after the chain rule so that it also overrides a request for 0 levels.
    if (renderTarget)
        levels = 1;
    GpuTexture* texture = new GpuTexture(usage, format, pool, std::move(liveDefaultCount));
    for (uint32_t i = 0; i < levels; ++i)
    {
        // The shorter side can shift to 0 before the longer reaches 1: level 2 of 8 x 2 is 2 >> 2
        // = 0 high, raised to 1.
        const uint32_t w = width >> i ? width >> i : 1;
        const uint32_t h = height >> i ? height >> i : 1;
        texture->m_levels.push_back(new GpuSurface(w, h, format, usage, pool, nullptr, texture));
    }
    return texture;
}

GpuTexture::GpuTexture(uint32_t usage, Format format, Pool pool,
                       std::shared_ptr<int> liveDefaultCount)
    : GpuResource(pool, std::move(liveDefaultCount)), m_usage(usage), m_format(format)
{
}

GpuTexture::~GpuTexture()
{
    for (GpuSurface* surface : m_levels)
        delete surface;
}

int GpuTexture::levelDesc(uint32_t index, SurfaceDesc* desc) const
{
    if (!desc || index >= m_levels.size())
        return kGpuInvalidCall;
    *desc = m_levels[index]->desc();
    return kGpuOk;
}

int GpuTexture::getSurfaceLevel(uint32_t index, GpuSurface** surface)
{
    if (!surface || index >= m_levels.size())
        return kGpuInvalidCall;
    // The caller's reference keeps the whole texture alive, since its destructor deletes every
    // level.
    addRef();
    *surface = m_levels[index];
    return kGpuOk;
}

int GpuTexture::lockRect(uint32_t index, LockedRect* locked, const Rect* rect, uint32_t flags)
{
    if (index >= m_levels.size())
        return kGpuInvalidCall;
    return m_levels[index]->lockRect(locked, rect, flags);
}

int GpuTexture::unlockRect(uint32_t index)
{
    if (index >= m_levels.size())
        return kGpuInvalidCall;
    return m_levels[index]->unlockRect();
}

} // namespace sys
