#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools
{

// A PCX file field by field: the 128-byte header, the encoded data as given and, when a
// palette is given, the marker 12 and its 256 R, G, B triples.
struct PcxFile
{
    uint8_t manufacturer = 10;
    uint8_t version = 5;
    uint8_t encoding = 1;
    uint8_t bitsPerPixel = 8;
    uint16_t xMin = 0;
    uint16_t yMin = 0;
    uint16_t xMax = 0;
    uint16_t yMax = 0;
    uint8_t planes = 1;
    uint16_t bytesPerLine = 0;
    std::string data;
    // Colours as 0xRRGGBB; fewer than 256 are padded with black. Empty: no palette.
    std::vector<uint32_t> palette;
};

std::string writePcx(const PcxFile& file);

// Run-length bytes of one scan line: runs of equal bytes (up to 63), and single bytes of 192
// or more, become a count byte and the value.
std::string encodePcxLine(const std::string& line);

} // namespace tools
