/*
 * Holds 16-bit indices in a device buffer that is filled between lock and unlock. A failed
 * creation leaves a null buffer pointer, which lock and unlock both test, so the object can still
 * be called without one. ofTriangles makes a buffer and copies a model's triangles in.
 */
#include "render/RcIndexBuffer.h"

#include "base/BcLog.h"
#include "render/RcDevice.h"
#include "render/RcElement.h"
#include "sys/gpu/GpuDevice.h"

#include <cstring>

RcIndexBuffer::RcIndexBuffer(sys::GpuDevice* device, uint32_t indexCount)
    : m_indexCount(indexCount)
{
    m_description.usage = sys::kUsageWriteOnly;
    if (!RcDevice::instance()->isHardwareVertexProcessing())
        m_description.usage |= sys::kUsageSoftwareProcessing;
    m_description.size = indexCount * 2;
    // Above UINT32_MAX / 2 the byte size would wrap to a small number, so such a count is refused
    // without asking the device.
    const int result =
        device && indexCount > 0 && indexCount <= UINT32_MAX / 2
            ? device->createIndexBuffer(m_description.size, m_description.usage,
                                        m_description.format, m_description.pool, &m_indexBuffer)
            : sys::kGpuInvalidCall;
    if (result != sys::kGpuOk)
    {
        m_indexBuffer = nullptr;
        logError("RcIndexBuffer: no index buffer of %u indices (D3D_ERROR [%d])\n", indexCount,
                 result);
    }
}

RcIndexBuffer* RcIndexBuffer::ofTriangles(const RcElement* elements, uint32_t triangleCount)
{
    if (triangleCount == 0 || !elements)
        return nullptr;
    auto* buffer = new RcIndexBuffer(RcDevice::instance()->device(), triangleCount * 3);
    if (uint16_t* indices = buffer->lock(0, triangleCount * 3))
    {
        // An RcElement is three 16-bit indices, so the array already has the buffer's layout: 2
        // triangles copy 12 bytes as 6 indices.
        std::memcpy(indices, elements, sizeof(RcElement) * triangleCount);
        buffer->unlock();
    }
    // The caller owns it and has to ask isValid, since a refused creation still returns an object.
    return buffer;
}

RcIndexBuffer::~RcIndexBuffer()
{
    unlock();
    sys::releaseAndClear(m_indexBuffer);
}

uint16_t* RcIndexBuffer::lock(uint32_t first, uint32_t count)
{
    if (!m_indexBuffer || count == 0 || first > m_indexCount || count > m_indexCount - first)
        return nullptr;
    void* data = nullptr;
    if (m_indexBuffer->lock(first * 2, count * 2, &data, sys::kLockNoSysLock) != sys::kGpuOk)
        return nullptr;
    m_locked = 1;
    return static_cast<uint16_t*>(data);
}

void RcIndexBuffer::unlock()
{
    if (m_locked && m_indexBuffer)
        m_indexBuffer->unlock();
    m_locked = 0;
}
