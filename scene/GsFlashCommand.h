#pragma once

#include <cstdint>
#include <vector>

// One command of a panel movie's frame: what it does to the movie's elements.
struct GsFlashCommand
{
    enum Type : uint8_t
    {
        kSetTexture = 0, // values: texture number, 1-based
        kCoords = 1,     // values: x0, y0, x1, y1, x2, y2, x3, y3
        kColourMult = 2, // values: red, green, blue, alpha
        kEnd = 4,        // no values
    };

    // The values each type uses at least; other types use none.
    static uint32_t valuesUsed(uint8_t type);

    uint8_t type = kEnd;
    std::vector<float> values;
};
