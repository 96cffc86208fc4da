#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools
{

// An uncompressed BMP field by field. Rows are given in file order (bottom row first for a
// positive height) without padding; the writer pads each to a multiple of four bytes.
struct BmpFile
{
    uint16_t type = 19778; // "BM"
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitsPerPixel = 24;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;
    // Palette colours as 0xRRGGBB, written B, G, R, 0 after the 40-byte information header.
    std::vector<uint32_t> palette;
    std::vector<std::string> rows;
    // Overrides the pixel-data offset field when not negative (the data itself still follows
    // the palette).
    int64_t pixelOffset = -1;
};

std::string writeBmp(const BmpFile& file);

} // namespace tools
