/*
 * Appends values to one growing byte string, least significant byte first. The numeric writers all
 * end in u8, so u16 and u32 alone decide byte order, and each call returns the writer so that
 * calls chain in file order.
 */
#include "tools/BinaryWriter.h"

#include <cstring>

namespace tools
{

BinaryWriter& BinaryWriter::u8(uint8_t value)
{
    m_bytes.push_back(static_cast<char>(value));
    return *this;
}

BinaryWriter& BinaryWriter::u16(uint16_t value)
{
    u8(static_cast<uint8_t>(value));
    return u8(static_cast<uint8_t>(value >> 8));
}

BinaryWriter& BinaryWriter::u32(uint32_t value)
{
    // Byte by byte, so the fixture is little-endian whatever machine writes it.
    for (int shift = 0; shift < 32; shift += 8)
        u8(static_cast<uint8_t>(value >> shift));
    return *this;
}

BinaryWriter& BinaryWriter::i32(int32_t value)
{
    return u32(static_cast<uint32_t>(value));
}

BinaryWriter& BinaryWriter::f32(float value)
{
    uint32_t bits = 0;
    // Copies the bit pattern, where a cast would convert the value: 1.0f goes out as 00 00 80 3F.
    std::memcpy(&bits, &value, sizeof bits);
    return u32(bits);
}

BinaryWriter& BinaryWriter::string(const std::string& text)
{
    u32(static_cast<uint32_t>(text.size()));
    return raw(text);
}

BinaryWriter& BinaryWriter::raw(const std::string& bytes)
{
    m_bytes += bytes;
    return *this;
}

} // namespace tools
