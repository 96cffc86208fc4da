#pragma once

#include "sys/gpu/GpuTypes.h"

#include <cstdint>
#include <memory>

namespace sys
{

// Base of every device object the engine releases by hand: an intrusive reference count
// (starting at 1 for the creator) and the pool the object lives in. Objects in the default
// pool are counted by their device, which refuses a reset while any of them is alive.
class GpuResource
{
public:
    GpuResource(const GpuResource&) = delete;
    GpuResource& operator=(const GpuResource&) = delete;

    // Returns the new count.
    virtual uint32_t addRef();
    // Returns the new count; the object deletes itself at 0.
    virtual uint32_t release();
    Pool pool() const { return m_pool; }

protected:
    // liveDefaultCount: the device's count of live default-pool objects (may be null).
    GpuResource(Pool pool, std::shared_ptr<int> liveDefaultCount);
    virtual ~GpuResource();

private:
    uint32_t m_references = 1;
    Pool m_pool;
    std::shared_ptr<int> m_liveDefaultCount;
};

// Releases the object a holder points at and clears the holder (no-op when already null).
template <typename T> void releaseAndClear(T*& holder)
{
    if (holder)
    {
        holder->release();
        holder = nullptr;
    }
}

} // namespace sys
