/*
 * Checks a requested byte range, hands out a pointer into the buffer and counts the open locks,
 * which unlock() counts down.
 */
#include "sys/gpu/GpuBufferLocks.h"

#include "sys/gpu/GpuTypes.h"

namespace sys
{

int GpuBufferLocks::lock(uint8_t* bytes, uint32_t length, uint32_t offset, uint32_t size,
                         void** data)
{
    if (!data)
        return kGpuInvalidCall;
    *data = nullptr;
    // Summed in 64 bits, so offset plus size cannot wrap.
    const uint64_t end = static_cast<uint64_t>(offset) + (size ? size : length - offset);
    if (offset >= length || end > length)
        return kGpuInvalidCall;
    *data = bytes + offset;
    ++m_count;
    return kGpuOk;
}

int GpuBufferLocks::unlock()
{
    if (m_count == 0)
        return kGpuInvalidCall;
    --m_count;
    return kGpuOk;
}

} // namespace sys
