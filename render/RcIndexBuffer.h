#pragma once

#include "sys/gpu/GpuTypes.h"

#include <cstdint>

struct RcElement;

namespace sys
{
class GpuDevice;
class GpuIndexBuffer;
} // namespace sys

// One model's 16-bit triangle indices on the device. It lives in the default pool, so its
// owner deletes it before a device reset and builds it again afterwards from the indices it
// keeps. Main thread only.
class RcIndexBuffer
{
public:
    // The description every index buffer is made with.
    struct Description
    {
        sys::Format format = sys::Format::index16;
        uint32_t usage = 0;
        sys::Pool pool = sys::Pool::defaultPool;
        uint32_t size = 0; // bytes
    };

    // Creates a buffer of `indexCount` indices on the device. No device, no indices or a
    // refused creation leave it without a buffer (isValid() false), logged.
    RcIndexBuffer(sys::GpuDevice* device, uint32_t indexCount);
    ~RcIndexBuffer();
    // A buffer on the engine's device holding `triangleCount` triangles; null when there are
    // none. A model keeps its triangles and calls this again after a device reset.
    static RcIndexBuffer* ofTriangles(const RcElement* elements, uint32_t triangleCount);
    RcIndexBuffer(const RcIndexBuffer&) = delete;
    RcIndexBuffer& operator=(const RcIndexBuffer&) = delete;

    // Maps indices first .. first + count - 1; null on failure or without a buffer.
    uint16_t* lock(uint32_t first, uint32_t count);
    void unlock();

    bool isValid() const { return m_indexBuffer != nullptr; }
    sys::GpuIndexBuffer* indexBuffer() const { return m_indexBuffer; }
    uint32_t indexCount() const { return m_indexCount; }
    int32_t isLocked() const { return m_locked; }
    const Description& description() const { return m_description; }

private:
    sys::GpuIndexBuffer* m_indexBuffer = nullptr;
    uint32_t m_indexCount;
    int32_t m_locked = 0;
    Description m_description;
};
