#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// SHA-256 (FIPS 180-4) over bytes given in pieces: the digest of the screen tour's frames.
class Sha256
{
public:
    Sha256();
    void add(const void* bytes, size_t count);
    // The digest of everything added, as 64 lower-case hex digits; the object is spent after.
    std::string hex();

private:
    void block(const uint8_t* bytes);

    std::array<uint32_t, 8> m_state;
    std::array<uint8_t, 64> m_pending{};
    size_t m_pendingCount = 0;
    uint64_t m_total = 0;
};
