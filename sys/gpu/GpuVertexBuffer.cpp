/*
 * Keeps vertex bytes in one zero-filled block and passes locks on to m_locks. The block is sized
 * once, at creation, so its address stays the same for the buffer's life.
 */
#include "sys/gpu/GpuVertexBuffer.h"

namespace sys
{

constexpr uint32_t kMaxBufferBytes = 256u << 20;

GpuVertexBuffer* GpuVertexBuffer::create(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                                         std::shared_ptr<int> liveDefaultCount)
{
    if (length == 0 || length > kMaxBufferBytes)
        return nullptr;
    return new GpuVertexBuffer(length, usage, fvf, pool, std::move(liveDefaultCount));
}

GpuVertexBuffer::GpuVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                                 std::shared_ptr<int> liveDefaultCount)
    : GpuResource(pool, std::move(liveDefaultCount)), m_bytes(length, 0), m_usage(usage), m_fvf(fvf)
{
}

// The flags go unread, so a discard lock still sees the old contents.
int GpuVertexBuffer::lock(uint32_t offset, uint32_t size, void** data, uint32_t)
{
    return m_locks.lock(m_bytes.data(), length(), offset, size, data);
}

int GpuVertexBuffer::unlock()
{
    return m_locks.unlock();
}

} // namespace sys
