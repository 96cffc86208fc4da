#pragma once

#include "base/BcList.h"
#include "render/RcVertex.h"
#include "render/RcVertexRange.h"
#include "sys/gpu/GpuTypes.h"

#include <cstdint>
#include <vector>

struct RcVertexRange;

namespace sys
{
class GpuVertexBuffer;
}

// A device vertex buffer of engine vertices shared by many models, with a full copy of its
// contents in system memory: the CPU reads vertices from the copy, and the device buffer is
// filled again from it after a device reset. Models reserve contiguous ranges with a simple
// allocator that only ever takes the space after the highest range in use; freed ranges
// merge with free neighbours, and a free tail gives its space back. Main thread only.
class RcVertexBuffer
{
public:
    static constexpr const char* kDumpFileName = "VB_Dump.txt";

    // Creates the device buffer (through RcDeviceCalls) and the system copy.
    RcVertexBuffer(uint32_t capacity, uint32_t usage, sys::Pool pool);
    ~RcVertexBuffer();
    RcVertexBuffer(const RcVertexBuffer&) = delete;
    RcVertexBuffer& operator=(const RcVertexBuffer&) = delete;

    void createDeviceBuffer();
    // Before a device reset.
    void releaseDeviceBuffer();
    // After a device reset: creates the device buffer and uploads every vertex below used().
    void restoreDeviceBuffer();
    // Maps vertices first .. first + count - 1 of the device buffer; null on failure.
    RcVertex* lockVertices(uint32_t first, uint32_t count);
    void unlockVertices();
    sys::GpuVertexBuffer* vertexBuffer() const { return m_vertexBuffer; }

    // A new range of `count` vertices after the highest one in use. When it does not fit,
    // "VB_Dump.txt" lists the ranges, the failure is logged and the result is null.
    RcVertexRange* allocate(uint32_t count);
    // Gives the range back (the record is deleted); free neighbours merge.
    void free(RcVertexRange* range);
    // The system copy of the range's first vertex / of its vertex i.
    RcVertex* rangeVertices(const RcVertexRange* range) { return m_vertices.data() + range->first; }
    RcVertex* vertexAt(const RcVertexRange* range, uint32_t index)
    {
        return m_vertices.data() + range->first + index;
    }
    void rangeBounds(const RcVertexRange* range, uint32_t* first, uint32_t* count) const;
    // Copies the range from the system copy into the device buffer.
    void upload(const RcVertexRange* range);
    // Writes "VB_Dump.txt": a heading, then one line per range.
    void dump() const;

    uint32_t capacity() const { return m_capacity; }
    uint32_t used() const { return m_used; }
    int32_t isLocked() const { return m_locked; }
    const BcList<RcVertexRange*>& ranges() const { return m_ranges; }

private:
    void copyToDevice(uint32_t first, uint32_t count);

    sys::GpuVertexBuffer* m_vertexBuffer = nullptr;
    std::vector<RcVertex> m_vertices;
    uint32_t m_capacity;
    uint32_t m_usage;
    sys::Pool m_pool;
    int32_t m_locked = 0;
    uint32_t m_used = 0;
    BcList<RcVertexRange*> m_ranges; // owned, in allocation (and address) order
};
