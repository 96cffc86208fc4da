#pragma once

#include <cstdint>
#include <string>

namespace tools
{

// A TGA file field by field. Pixel and colour-map bytes are given exactly as they go into the
// file (B, G, R[, A] or 16-bit words), so tests can also build files that lie.
struct TgaFile
{
    uint8_t colourMapType = 0;
    uint8_t imageType = 2; // 1 mapped, 2 true colour, 9 and 10 their run-length forms
    uint16_t firstEntry = 0;
    uint16_t colourMapLength = 0;
    uint8_t colourMapEntryBits = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t pixelDepth = 32;
    uint8_t descriptor = 0; // bits 0-3 alpha bits, bit 4 right to left, bit 5 top row first
    std::string id;
    std::string colourMap;
    std::string pixelData;
};

// The file's bytes: the 18-byte header, the id, the colour map and the pixel data.
std::string writeTga(const TgaFile& file);

// Run-length packets of `pixelBytes`-byte pixels: a run of two or more equal pixels becomes a
// repeat packet, other pixels go in raw packets; at most 128 pixels a packet.
std::string encodeTgaRle(const std::string& pixels, std::size_t pixelBytes);

} // namespace tools
