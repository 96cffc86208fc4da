#pragma once

#include "base/BcStream.h"

#include <cstdint>
#include <vector>

// A stream over bytes in memory: reads from a copy of the given bytes, or writes into a
// growing buffer. Used wherever a whole file is already in memory, and by tests.
class BcMemoryStream : public BcStream
{
    BC_DECLARE_CLASS(BcMemoryStream, BcStream)

public:
    // An empty stream open for writing.
    BcMemoryStream();
    // A stream open for reading `size` bytes from a copy of `data`.
    BcMemoryStream(const void* data, std::size_t size);

    int64_t tell() override { return static_cast<int64_t>(m_position); }
    void seek(int64_t offset) override;
    BcStream& serialise(void* data, uint32_t byteCount) override;
    int64_t bytesLeft() override;

    const std::vector<uint8_t>& bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
    std::size_t m_position = 0;
};
