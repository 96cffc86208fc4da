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

GpuSurface::GpuSurface(uint32_t width, uint32_t height, Format format, uint32_t usage, Pool pool,
                       std::shared_ptr<int> liveDefaultCount, GpuTexture* container)
    : GpuResource(pool, container ? std::shared_ptr<int>() : std::move(liveDefaultCount)),
      width_(width), height_(height), format_(format), usage_(usage), container_(container)
{
    const size_t count = static_cast<size_t>(width) * height;
    if (format == Format::d24s8)
    {
        depth_.assign(count, 1.0f);
        stencil_.assign(count, 0);
    }
    else
    {
        colour_.assign(count, 0);
    }
}

uint32_t GpuSurface::addRef()
{
    return container_ ? container_->addRef() : GpuResource::addRef();
}

uint32_t GpuSurface::release()
{
    return container_ ? container_->release() : GpuResource::release();
}

SurfaceDesc GpuSurface::desc() const
{
    return {format_, usage_, pool(), width_, height_};
}

int GpuSurface::lockRect(LockedRect* locked, const Rect* rect, uint32_t)
{
    if (!locked || isDepthStencil() || locked_)
        return kGpuInvalidCall;
    Rect whole = {0, 0, static_cast<int32_t>(width_), static_cast<int32_t>(height_)};
    const Rect r = rect ? *rect : whole;
    if (r.left < 0 || r.top < 0 || r.right > whole.right || r.bottom > whole.bottom ||
        r.left >= r.right || r.top >= r.bottom)
        return kGpuInvalidCall;
    locked->pitch = static_cast<int32_t>(width_ * 4);
    locked->bits = colour_.data() + static_cast<size_t>(r.top) * width_ + r.left;
    locked_ = true;
    return kGpuOk;
}

int GpuSurface::unlockRect()
{
    if (!locked_)
        return kGpuInvalidCall;
    locked_ = false;
    return kGpuOk;
}

} // namespace sys
