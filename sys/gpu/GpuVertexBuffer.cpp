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

int GpuVertexBuffer::lock(uint32_t offset, uint32_t size, void** data, uint32_t)
{
    if (!data)
        return kGpuInvalidCall;
    *data = nullptr;
    const uint64_t end = static_cast<uint64_t>(offset) + (size ? size : length() - offset);
    if (offset >= length() || end > length())
        return kGpuInvalidCall;
    *data = m_bytes.data() + offset;
    ++m_lockCount;
    return kGpuOk;
}

int GpuVertexBuffer::unlock()
{
    if (m_lockCount == 0)
        return kGpuInvalidCall;
    --m_lockCount;
    return kGpuOk;
}

} // namespace sys
