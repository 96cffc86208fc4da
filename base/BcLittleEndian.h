#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Four-byte little-endian integers inside fixed-layout save blocks. The caller sizes the
// block; a field that would run past its end reads as 0 and is not written.
inline int32_t bcReadLittleInt32(std::span<const uint8_t> in, std::size_t at)
{
    if (at > in.size() || in.size() - at < 4)
        return 0;
    uint32_t bits = 0;
    for (int i = 3; i >= 0; --i)
        bits = bits << 8 | in[at + static_cast<std::size_t>(i)];
    return static_cast<int32_t>(bits);
}

inline void bcWriteLittleInt32(std::span<uint8_t> out, std::size_t at, int32_t value)
{
    if (at > out.size() || out.size() - at < 4)
        return;
    const uint32_t bits = static_cast<uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(bits >> (8 * i));
}
