#pragma once

#include <cstdint>
#include <string>

namespace tools
{

// Little-endian appenders shared by the image-file writers.
inline void appendU8(std::string& out, uint32_t value)
{
    out.push_back(static_cast<char>(value & 0xFFu));
}

inline void appendU16(std::string& out, uint32_t value)
{
    appendU8(out, value);
    appendU8(out, value >> 8);
}

inline void appendU32(std::string& out, uint32_t value)
{
    appendU16(out, value);
    appendU16(out, value >> 16);
}

// Zero bytes until the length is a multiple of `n`.
inline void padTo(std::string& out, std::size_t n)
{
    while (out.size() % n != 0)
        out.push_back('\0');
}

} // namespace tools
