#include "sys/gpu/GpuResource.h"

namespace sys
{

GpuResource::GpuResource(Pool pool, std::shared_ptr<int> liveDefaultCount)
    : pool_(pool), liveDefaultCount_(pool == Pool::defaultPool ? std::move(liveDefaultCount)
                                                               : std::shared_ptr<int>())
{
    if (liveDefaultCount_)
        ++*liveDefaultCount_;
}

GpuResource::~GpuResource()
{
    if (liveDefaultCount_)
        --*liveDefaultCount_;
}

uint32_t GpuResource::addRef()
{
    return ++references_;
}

uint32_t GpuResource::release()
{
    const uint32_t left = --references_;
    if (left == 0)
        delete this;
    return left;
}

} // namespace sys
