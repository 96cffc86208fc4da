/*
 * Hands out vertex ranges and keeps the device buffer in step with the system copy. Callers
 * allocate a range, fill its vertices in the copy and call upload, which locks, copies and
 * unlocks. Around a device reset releaseDeviceBuffer must come before restoreDeviceBuffer, which
 * refills from the copy. The ranges cover 0 to m_used without gaps, no two free ones are adjacent,
 * and the last one is in use.
 */
#include "render/RcVertexBuffer.h"

#include "base/BcFile.h"
#include "base/BcLog.h"
#include "base/BcString.h"
#include "render/RcDeviceCalls.h"
#include "sys/gpu/GpuVertexBuffer.h"

#include <cstring>

RcVertexBuffer::RcVertexBuffer(uint32_t capacity, uint32_t usage, sys::Pool pool)
    : m_capacity(capacity), m_usage(usage), m_pool(pool)
{
    createDeviceBuffer();
    // Sized once and not resized afterwards, so pointers from rangeVertices and vertexAt stay
    // valid for the buffer's life.
    m_vertices.resize(capacity);
}

RcVertexBuffer::~RcVertexBuffer()
{
    releaseDeviceBuffer();
    for (RcVertexRange* range : m_ranges)
        delete range;
}

void RcVertexBuffer::createDeviceBuffer()
{
    RcDeviceCalls::createVertexBuffer(m_capacity * static_cast<uint32_t>(sizeof(RcVertex)),
                                      m_usage, 0, m_pool, &m_vertexBuffer);
}

void RcVertexBuffer::releaseDeviceBuffer()
{
    // Cleared with the buffer, so that a late unlockVertices does not unlock a buffer created
    // afterwards.
    m_locked = 0;
    RcDeviceCalls::release(&m_vertexBuffer);
}

void RcVertexBuffer::restoreDeviceBuffer()
{
    createDeviceBuffer();
    // With nothing in use the count is 0, lockVertices returns null and no copy is made.
    copyToDevice(0, m_used);
}

RcVertex* RcVertexBuffer::lockVertices(uint32_t first, uint32_t count)
{
    // Subtracting instead of adding first and count avoids wrap-around, and the test of first
    // before it keeps the subtraction from going below zero.
    if (!m_vertexBuffer || count == 0 || first > m_capacity || count > m_capacity - first)
        return nullptr;
    void* data = nullptr;
    const uint32_t stride = sizeof(RcVertex);
    // The lock takes bytes: first 100 and count 10 give offset 6400 and length 640.
    if (m_vertexBuffer->lock(first * stride, count * stride, &data, sys::kLockNoSysLock) !=
        sys::kGpuOk)
        return nullptr;
    m_locked = 1;
    return static_cast<RcVertex*>(data);
}

void RcVertexBuffer::unlockVertices()
{
    if (m_vertexBuffer && m_locked)
        m_vertexBuffer->unlock();
    m_locked = 0;
}

void RcVertexBuffer::copyToDevice(uint32_t first, uint32_t count)
{
    RcVertex* target = lockVertices(first, count);
    if (!target)
        return;
    std::memcpy(static_cast<void*>(target), m_vertices.data() + first, count * sizeof(RcVertex));
    unlockVertices();
}

void RcVertexBuffer::upload(const RcVertexRange* range)
{
    copyToDevice(range->first, range->count);
}

void RcVertexBuffer::rangeBounds(const RcVertexRange* range, uint32_t* first,
                                 uint32_t* count) const
{
    *first = range->first;
    *count = range->count;
}

// ---- Ranges

RcVertexRange* RcVertexBuffer::allocate(uint32_t count)
{
    // m_used never exceeds m_capacity, so the difference cannot wrap. Holes are not searched: with
    // 900 of 1000 in use, a request for 150 fails even if 200 freed vertices lie lower down.
    if (count > m_capacity - m_used)
    {
        dump();
        logError("RcVertexBuffer: %u vertices do not fit (%u of %u in use); see \"%s\"\n",
                 count, m_used, m_capacity, kDumpFileName);
        return nullptr;
    }
    auto* range = new RcVertexRange{0, m_used, count};
    m_ranges.append(range);
    m_used += count;
    return range;
}

void RcVertexBuffer::free(RcVertexRange* range)
{
    BcList<RcVertexRange*>::Iterator position = m_ranges.find(range);
    if (position.atEnd())
        return;
    // A range below others stays in the list as a free record until it merges or becomes the tail,
    // so the caller must drop its pointer after this call.
    range->free = 1;
    BcList<RcVertexRange*>::Node* node = position.node();
    // Both neighbours are absorbed into this range, not the other way round, so node and position
    // stay valid for the tail test below.
    if (node->next && node->next->value->free)
    {
        RcVertexRange* next = node->next->value;
        range->count += next->count;
        BcList<RcVertexRange*>::Iterator doomed(node->next);
        m_ranges.erase(doomed);
        delete next;
    }
    if (node->prev && node->prev->value->free)
    {
        RcVertexRange* previous = node->prev->value;
        range->first = previous->first;
        range->count += previous->count;
        BcList<RcVertexRange*>::Iterator doomed(node->prev);
        m_ranges.erase(doomed);
        delete previous;
    }
    // Take A at 0 to 99, B at 100 to 149 and C at 150 to 199. Freeing A only marks it; freeing C
    // lowers m_used to 150; freeing B then merges A and lowers m_used to 0.
    if (!node->next)
    {
        m_used = range->first;
        m_ranges.erase(position);
        delete range;
    }
}

void RcVertexBuffer::dump() const
{
    BcFile file;
    if (!file.open(BcString(kDumpFileName), BcFile::modeWrite))
        return;
    file.printf("\nVertex Buffer Dump\n====================================\n");
    for (const RcVertexRange* range : m_ranges)
        file.printf("Type = %s   Start = %d   nVertexes = %d\n",
                    range->free ? "Deallocated" : "Allocated", static_cast<int>(range->first),
                    static_cast<int>(range->count));
    file.close();
}
