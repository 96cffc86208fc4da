#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools
{

// A TIM file: the identifier 0x10, the flags (2 = 16-bit, 8 = 4-bit, 9 = 8-bit with a colour
// table), the colour-table block when `clut` is not empty, then the image block. The image
// width counts 16-bit units.
struct TimFile
{
    uint32_t flags = 9;
    uint16_t clutX = 0;
    uint16_t clutY = 0;
    uint16_t clutWidth = 0;
    uint16_t clutHeight = 1;
    std::vector<uint16_t> clut;
    uint16_t imageX = 0;
    uint16_t imageY = 0;
    uint16_t imageWidthUnits = 0;
    uint16_t imageHeight = 0;
    std::string pixels;
};

std::string writeTim(const TimFile& file);

} // namespace tools
