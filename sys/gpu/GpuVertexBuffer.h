#pragma once

#include "sys/gpu/GpuBufferLocks.h"
#include "sys/gpu/GpuResource.h"

#include <vector>

namespace sys
{

// Vertex memory. Locks map a byte range; several locks may be open at once, and the device
// draws from a buffer that is still locked (the renderer's batch buffer stays locked for a
// whole frame). Drawing is synchronous, so discard and no-overwrite locks need no renaming.
class GpuVertexBuffer : public GpuResource
{
public:
    // Returns null for a length of 0 or above 256 MB.
    static GpuVertexBuffer* create(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                                   std::shared_ptr<int> liveDefaultCount);

    // offset and size in bytes; size 0 maps from offset to the end. A range past the end fails.
    int lock(uint32_t offset, uint32_t size, void** data, uint32_t flags);
    int unlock();

    uint32_t length() const { return static_cast<uint32_t>(m_bytes.size()); }
    uint32_t usage() const { return m_usage; }
    uint32_t fvf() const { return m_fvf; }
    bool isLocked() const { return m_locks.isLocked(); }
    const uint8_t* data() const { return m_bytes.data(); }

private:
    GpuVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                    std::shared_ptr<int> liveDefaultCount);
    ~GpuVertexBuffer() override = default;

    std::vector<uint8_t> m_bytes;
    uint32_t m_usage, m_fvf;
    GpuBufferLocks m_locks;
};

} // namespace sys
