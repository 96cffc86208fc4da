#pragma once

#include <cstdint>

namespace sys
{

// The lock bookkeeping vertex and index buffers share: byte ranges checked against the buffer
// and a count of the locks still open (several may be, and drawing goes on while they are).
class GpuBufferLocks
{
public:
    // Maps [offset, offset + size) of the `length` bytes at `bytes`; size 0 maps from offset to
    // the end. A range past the end fails with *data null.
    int lock(uint8_t* bytes, uint32_t length, uint32_t offset, uint32_t size, void** data);
    // Fails when no lock is open.
    int unlock();
    bool isLocked() const { return m_count > 0; }

private:
    int m_count = 0;
};

} // namespace sys
