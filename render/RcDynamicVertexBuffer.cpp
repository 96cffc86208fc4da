/*
 * Creates the freeform vertex buffer on the device and maps stretches of it for writing. A
 * successful lock sets m_locked and unlock acts only on that flag, so release and the destructor
 * can call it whether or not anything is mapped.
 */
#include "render/RcDynamicVertexBuffer.h"

#include "render/RcDevice.h"
#include "render/RcDeviceCalls.h"
#include "render/RcVertex.h"
#include "sys/gpu/GpuVertexBuffer.h"

RcDynamicVertexBuffer::RcDynamicVertexBuffer()
{
    m_usage = sys::kUsageDynamic;
    if (!RcDevice::instance()->isHardwareVertexProcessing())
        m_usage |= sys::kUsageSoftwareProcessing;
    RcDeviceCalls::createVertexBuffer(kVertexCount * static_cast<uint32_t>(sizeof(RcVertex)),
                                      m_usage, sys::kFvfEngineVertex, sys::Pool::systemMemory,
                                      &m_vertexBuffer);
}

RcDynamicVertexBuffer::~RcDynamicVertexBuffer()
{
    unlock();
    // Released by hand: at exit the device-call service may be gone already, and the buffer
    // needs nothing of it (or of the device) to go.
    sys::releaseAndClear(m_vertexBuffer);
}

void RcDynamicVertexBuffer::release()
{
    // The mapping has to end before the buffer goes.
    unlock();
    RcDeviceCalls::release(&m_vertexBuffer);
}

RcVertex* RcDynamicVertexBuffer::lock(uint32_t first, uint32_t count)
{
    // The count is compared with the room left, not added to first, so a huge count cannot wrap
    // past the test: from 8190, 2 vertices fit and 3 do not.
    if (!m_vertexBuffer || count == 0 || first > kVertexCount || count > kVertexCount - first)
        return nullptr;
    void* data = nullptr;
    const uint32_t stride = static_cast<uint32_t>(sizeof(RcVertex));
    if (!RcDeviceCalls::checkResult(
            m_vertexBuffer->lock(first * stride, count * stride, &data, sys::kLockNoSysLock),
            "freeform buffer lock"))
        return nullptr;
    m_locked = 1;
    return static_cast<RcVertex*>(data);
}

void RcDynamicVertexBuffer::unlock()
{
    if (!m_locked || !m_vertexBuffer)
        return;
    m_vertexBuffer->unlock();
    m_locked = 0;
}
