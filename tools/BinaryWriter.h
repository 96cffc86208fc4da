#pragma once

#include <cstdint>
#include <string>

namespace tools
{

// Builds the bytes of a binary fixture the way the engine's archives lay them out: raw
// little-endian 4-byte integers and floats, strings as a 4-byte length and the characters.
class BinaryWriter
{
public:
    BinaryWriter& u8(uint8_t value);
    BinaryWriter& u16(uint16_t value);
    BinaryWriter& u32(uint32_t value);
    BinaryWriter& i32(int32_t value);
    BinaryWriter& f32(float value);
    // A 4-byte length, then the characters without a terminator.
    BinaryWriter& string(const std::string& text);
    // Raw bytes as given.
    BinaryWriter& raw(const std::string& bytes);

    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

} // namespace tools
