#pragma once

#include <cstdint>

struct RcVertex;

namespace sys
{
class GpuVertexBuffer;
}

// The freeform batcher's vertex buffer: 8192 engine vertices in system memory, dynamic,
// locked once a frame and drawn from while locked.
class RcDynamicVertexBuffer
{
public:
    static constexpr uint32_t kVertexCount = 8192;

    // Creates the device buffer (through RcDeviceCalls, which logs a failure).
    RcDynamicVertexBuffer();
    ~RcDynamicVertexBuffer();
    RcDynamicVertexBuffer(const RcDynamicVertexBuffer&) = delete;
    RcDynamicVertexBuffer& operator=(const RcDynamicVertexBuffer&) = delete;

    // Unlocks and releases the device buffer (through RcDeviceCalls).
    void release();

    // Maps `count` vertices from `first`; null on failure, without a buffer or past its end.
    RcVertex* lock(uint32_t first, uint32_t count);
    void unlock();

    sys::GpuVertexBuffer* vertexBuffer() const { return m_vertexBuffer; }
    int32_t isLocked() const { return m_locked; }
    uint32_t usage() const { return m_usage; }

private:
    sys::GpuVertexBuffer* m_vertexBuffer = nullptr;
    int32_t m_locked = 0;
    uint32_t m_usage = 0;
};
