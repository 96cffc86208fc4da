#pragma once

#include "base/BcVector2.h"

#include <cstdint>

// One character of a bitmap font: where it sits on the font's sheet, how far the pen moves
// after it and the size it is drawn at (virtual-screen units). A glyph block that leaves a
// line out leaves those fields zero.
struct GsFontGlyph
{
    // The pen's move after the glyph: the three spacing values summed.
    int64_t advance() const { return static_cast<int64_t>(spacing[0]) + spacing[1] + spacing[2]; }

    int32_t code = 0;
    BcVector2 first{0.0f, 0.0f};  // texture corner (s0, t0)
    BcVector2 second{0.0f, 0.0f}; // texture corner (s1, t1)
    int32_t spacing[3] = {0, 0, 0};
    uint32_t width = 0;
    uint32_t height = 0;
};
