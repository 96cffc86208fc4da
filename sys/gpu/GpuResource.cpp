/*
 * Keeps each object's own reference count and, for default-pool objects only, a shared live count
 * raised on construction and lowered on destruction.
 */
#include "sys/gpu/GpuResource.h"

namespace sys
{

GpuResource::GpuResource(Pool pool, std::shared_ptr<int> liveDefaultCount)
    : m_pool(pool), m_liveDefaultCount(pool == Pool::defaultPool ? std::move(liveDefaultCount)
                                                                 : std::shared_ptr<int>())
{
    if (m_liveDefaultCount)
        ++*m_liveDefaultCount;
}

GpuResource::~GpuResource()
{
    if (m_liveDefaultCount)
        --*m_liveDefaultCount;
}

uint32_t GpuResource::addRef()
{
    return ++m_references;
}

uint32_t GpuResource::release()
{
    // Held in a local because m_references no longer exists once the object is deleted.
    const uint32_t left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

} // namespace sys
