/*
 * Holds pixel storage for standalone surfaces and texture levels, filled in the constructor
 * according to format: one colour array, or separate depth and stencil arrays. Callers reach
 * colour through a lock that hands out a pointer into that array, one lock at a time. Reference
 * counting goes to the containing texture when there is one.
 */
#include "sys/gpu/GpuSurface.h"

#include "sys/gpu/GpuTexture.h"

namespace sys
{

bool isColourFormat(Format format)
{
    return format == Format::a8r8g8b8 || format == Format::x8r8g8b8;
}

static bool validSize(uint32_t width, uint32_t height)
{
    return width >= 1 && height >= 1 && width <= kGpuMaxDimension && height <= kGpuMaxDimension;
}

GpuSurface* GpuSurface::create(uint32_t width, uint32_t height, Format format, uint32_t usage,
                               Pool pool, std::shared_ptr<int> liveDefaultCount)
{
    if (!validSize(width, height) || !(isColourFormat(format) || format == Format::d24s8))
        return nullptr;
    return new GpuSurface(width, height, format, usage, pool, std::move(liveDefaultCount), nullptr);
}

// A texture level passes an empty counter to GpuResource, so the count given here is used only by
// a surface without a container.
GpuSurface::GpuSurface(uint32_t width, uint32_t height, Format format, uint32_t usage, Pool pool,
                       std::shared_ptr<int> liveDefaultCount, GpuTexture* container)
    : GpuResource(pool, container ? std::shared_ptr<int>() : std::move(liveDefaultCount)),
      m_width(width), m_height(height), m_format(format), m_usage(usage), m_container(container)
{
    const size_t count = static_cast<size_t>(width) * height;
    if (format == Format::d24s8)
    {
        m_depth.assign(count, 1.0f);
        m_stencil.assign(count, 0);
    }
    else
    {
        m_colour.assign(count, 0);
    }
}

uint32_t GpuSurface::addRef()
{
    return m_container ? m_container->addRef() : GpuResource::addRef();
}

uint32_t GpuSurface::release()
{
    return m_container ? m_container->release() : GpuResource::release();
}

SurfaceDesc GpuSurface::desc() const
{
    return {m_format, m_usage, pool(), m_width, m_height};
}

int GpuSurface::lockRect(LockedRect* locked, const Rect* rect, uint32_t)
{
    // m_locked admits one lock until unlockRect; a failed call leaves both it and *locked
    // untouched.
    if (!locked || isDepthStencil() || m_locked)
        return kGpuInvalidCall;
    Rect whole = {0, 0, static_cast<int32_t>(m_width), static_cast<int32_t>(m_height)};
    const Rect r = rect ? *rect : whole;
    if (r.left < 0 || r.top < 0 || r.right > whole.right || r.bottom > whole.bottom ||
        r.left >= r.right || r.top >= r.bottom)
        return kGpuInvalidCall;
    // The pitch spans the whole surface even for a partial rectangle: at width 64, left 2 and top
    // 3 give a pitch of 256 bytes and start at pixel 194.
    locked->pitch = static_cast<int32_t>(m_width * 4);
    locked->bits = m_colour.data() + static_cast<size_t>(r.top) * m_width + r.left;
    m_locked = true;
    return kGpuOk;
}

int GpuSurface::unlockRect()
{
    if (!m_locked)
        return kGpuInvalidCall;
    m_locked = false;
    return kGpuOk;
}

} // namespace sys
