#pragma once

#include "sys/gpu/GpuBufferLocks.h"
#include "sys/gpu/GpuResource.h"

#include <vector>

namespace sys
{

// 16-bit indices. Locks map a byte range as for vertex buffers.
class GpuIndexBuffer : public GpuResource
{
public:
    // Only Format::index16 is made; a length of 0 or above 256 MB fails (null).
    static GpuIndexBuffer* create(uint32_t length, uint32_t usage, Format format, Pool pool,
                                  std::shared_ptr<int> liveDefaultCount);

    int lock(uint32_t offset, uint32_t size, void** data, uint32_t flags);
    int unlock();

    uint32_t length() const { return static_cast<uint32_t>(m_indices.size() * 2); }
    uint32_t indexCount() const { return static_cast<uint32_t>(m_indices.size()); }
    uint32_t usage() const { return m_usage; }
    const uint16_t* indices() const { return m_indices.data(); }

private:
    GpuIndexBuffer(uint32_t length, uint32_t usage, Pool pool,
                   std::shared_ptr<int> liveDefaultCount);
    ~GpuIndexBuffer() override = default;

    std::vector<uint16_t> m_indices;
    uint32_t m_usage;
    GpuBufferLocks m_locks;
};

} // namespace sys
