#include "sys/gpu/GpuIndexBuffer.h"

namespace sys
{

constexpr uint32_t kMaxBufferBytes = 256u << 20;

GpuIndexBuffer* GpuIndexBuffer::create(uint32_t length, uint32_t usage, Format format, Pool pool,
                                       std::shared_ptr<int> liveDefaultCount)
{
    if (format != Format::index16 || length < 2 || length > kMaxBufferBytes)
        return nullptr;
    return new GpuIndexBuffer(length, usage, pool, std::move(liveDefaultCount));
}

GpuIndexBuffer::GpuIndexBuffer(uint32_t length, uint32_t usage, Pool pool,
                               std::shared_ptr<int> liveDefaultCount)
    : GpuResource(pool, std::move(liveDefaultCount)), m_indices((length + 1) / 2, 0), m_usage(usage)
{
}

int GpuIndexBuffer::lock(uint32_t offset, uint32_t size, void** data, uint32_t)
{
    if (!data)
        return kGpuInvalidCall;
    *data = nullptr;
    const uint64_t end = static_cast<uint64_t>(offset) + (size ? size : length() - offset);
    if (offset >= length() || end > length())
        return kGpuInvalidCall;
    *data = reinterpret_cast<uint8_t*>(m_indices.data()) + offset;
    ++m_lockCount;
    return kGpuOk;
}

int GpuIndexBuffer::unlock()
{
    if (m_lockCount == 0)
        return kGpuInvalidCall;
    --m_lockCount;
    return kGpuOk;
}

} // namespace sys
