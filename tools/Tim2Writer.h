#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools
{

// A one-picture TIM2 file. `levels` holds each mipmap level's pixel bytes (level i is
// width >> i by height >> i); `clut` the colour-table bytes as they go into the file. With
// `aligned` set the header and the picture data start on 128-byte boundaries.
struct Tim2File
{
    bool aligned = false;
    uint16_t pictureCount = 1;
    uint8_t imageType = 5;   // 1 16-bit, 2 24-bit, 3 32-bit, 4 4-bit, 5 8-bit
    uint8_t clutType = 0x83; // low bits 1 16-bit, 2 24-bit, 3 32-bit; bit 7 = stored in order
    uint16_t clutColours = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<std::string> levels;
    std::string clut;
    // Overrides the picture header's header-size field when not negative.
    int32_t headerSize = -1;
};

std::string writeTim2(const Tim2File& file);

} // namespace tools
