/*
 * Holds an index buffer's data as a vector of whole 16-bit indices, which lock hands out as bytes.
 */
#include "sys/gpu/GpuIndexBuffer.h"

namespace sys
{

constexpr uint32_t kMaxBufferBytes = 256u << 20;

GpuIndexBuffer* GpuIndexBuffer::create(uint32_t length, uint32_t usage, Format format, Pool pool,
                                       std::shared_ptr<int> liveDefaultCount)
{
    // A single byte cannot hold an index, so length 1 fails as well as 0.
    if (format != Format::index16 || length < 2 || length > kMaxBufferBytes)
        return nullptr;
    return new GpuIndexBuffer(length, usage, pool, std::move(liveDefaultCount));
}

// An odd length rounds up: 7 bytes give 4 zeroed indices, and length() then reports 8.
GpuIndexBuffer::GpuIndexBuffer(uint32_t length, uint32_t usage, Pool pool,
                               std::shared_ptr<int> liveDefaultCount)
    : GpuResource(pool, std::move(liveDefaultCount)), m_indices((length + 1) / 2, 0), m_usage(usage)
{
}

int GpuIndexBuffer::lock(uint32_t offset, uint32_t size, void** data, uint32_t)
{
    return m_locks.lock(reinterpret_cast<uint8_t*>(m_indices.data()), length(), offset, size, data);
}

int GpuIndexBuffer::unlock()
{
    return m_locks.unlock();
}

} // namespace sys
